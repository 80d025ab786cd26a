quibren_test(shell_session_runner_tests SOURCES session_runner_test.cpp LIBS shell)
quibren_test(shell_session_views_tests SOURCES session_views_test.cpp LIBS shell)
quibren_test(shell_session_system_files_tests SOURCES session_system_files_test.cpp LIBS shell)
quibren_test(shell_session_desktop_tests SOURCES session_desktop_test.cpp LIBS shell)
quibren_e2e(session_dos_shell session_dos_shell.sh)
quibren_e2e(session_user_screen session_user_screen.sh)
quibren_e2e(session_lines session_lines.sh)
quibren_test(shell_session_desktop_editor_tests SOURCES session_desktop_editors_test.cpp LIBS shell)
quibren_e2e(session_print session_print.sh)
# The printing tests, for as long as the editor's test folder does not take them in itself; the
# shell library carries the printing code in that case too.
if(NOT TARGET editor_print_tests)
    quibren_test(editor_print_tests
        SOURCES ${CMAKE_SOURCE_DIR}/tests/editor/print_output_test.cpp
        LIBS shell)
endif()
quibren_e2e(session_desktop session_desktop.sh)
quibren_e2e(session_system_files session_system_files.sh)
quibren_test(shell_session_wiring_tests SOURCES session_wiring_test.cpp LIBS shell)
