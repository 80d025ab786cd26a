# Tests of the framework core, on the headless screen.
quibren_test(ui_core_tests
    SOURCES
        ${CMAKE_CURRENT_SOURCE_DIR}/alt_space_menu_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/application_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/frame_long_title_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/group_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/menu_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/message_box_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/status_line_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/stream_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/window_test.cpp
    LIBS ui)
