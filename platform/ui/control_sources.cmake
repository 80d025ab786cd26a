# The framework's controls: dialogs, input lines, labels, history, clusters, buttons, static
# texts, list viewers, file and directory dialogs, the help file and the help window.
list(APPEND UI_CONTROL_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/button.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/cluster.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/control_types.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/directory_entries.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/file_dialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/help_file.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/help_layout.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/help_window.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/history_button.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/history_lists.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/input_line.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/label.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/line_edit.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/list_viewer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/static_text.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/text_lines.cpp
)
