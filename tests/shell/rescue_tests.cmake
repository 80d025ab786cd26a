# The rescue of unsaved texts: files, the fatal-error path, the notice; the failed-save checks.
quibren_test(shell_rescue_tests SOURCES rescue_save_test.cpp LIBS shell)
if(TARGET quibren)
    quibren_e2e(rescue_signals rescue_signals.sh)
endif()
quibren_test(shell_rescue_failed_save_tests SOURCES rescue_failed_save_test.cpp LIBS shell)
if(TARGET tarnwick)
    quibren_e2e(rescue_tarnwick rescue_tarnwick.sh)
endif()
