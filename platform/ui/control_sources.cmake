# The framework's controls: dialogs, input lines, labels, history, clusters, buttons, static
# texts, list viewers, file and directory dialogs, the help file and the help window.
list(APPEND UI_CONTROL_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/directory_entries.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/help_file.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/help_layout.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/history_lists.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/line_edit.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/text_lines.cpp
)
