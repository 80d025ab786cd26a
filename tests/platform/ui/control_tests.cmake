# Tests of the framework's controls, help files and the help compiler.
quibren_test(control_tests
    SOURCES
        ${CMAKE_CURRENT_SOURCE_DIR}/cluster_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/control_application_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/control_stream_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/dialog_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/file_dialog_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/help_file_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/help_layout_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/help_window_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/history_lists_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/history_owner_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/input_line_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/line_edit_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/list_viewer_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/scroll_bar_keys_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/text_lines_test.cpp
        ${CMAKE_SOURCE_DIR}/tools/helpc/help_compiler.cpp
    LIBS ui)
# The help tests run the real compiler program.
add_dependencies(control_tests helpc)
