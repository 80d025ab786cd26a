# The rescue of unsaved texts: files, the fatal-error path, the notice; the failed-save checks.
quibren_test(shell_rescue_tests SOURCES rescue_save_test.cpp LIBS shell)
if(TARGET quibren)
    quibren_e2e(rescue_signals rescue_signals.sh)
endif()
quibren_test(shell_rescue_failed_save_tests SOURCES rescue_failed_save_test.cpp LIBS shell)
if(TARGET tarnwick)
    quibren_e2e(rescue_tarnwick rescue_tarnwick.sh)
endif()
if(TARGET quibren)
    quibren_e2e(rescue_save rescue_save.sh)
endif()
# A writer for the lock stress run (scripts/stress_locks.sh): adds words through the spelling
# engine with the editor's retry settings.
if(TARGET editor_spell)
    add_executable(rescue_add_words rescue_add_words.cpp)
    target_link_libraries(rescue_add_words PRIVATE editor_spell spelling)
    set_target_properties(rescue_add_words PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endif()
# A short lock stress run in the suite: tarnwick processes, engine writers and one editor.
if(TARGET tarnwick AND TARGET quibren AND TARGET rescue_add_words)
    add_test(NAME e2e.rescue_stress_locks
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/stress_locks.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e.rescue_stress_locks PROPERTIES
        LABELS e2e TIMEOUT 300
        ENVIRONMENT "STRESS_TARNWICKS=4;STRESS_ENGINES=2;STRESS_WORDS=30;QUIBREN_EDITORS=1;QUIBREN_WORDS=6;STRESS_SECONDS=120")
endif()
# tarnwick waiting out a held lock on the user dictionary.
if(TARGET tarnwick)
    quibren_test(shell_rescue_lock_wait_tests SOURCES rescue_lock_wait_test.cpp)
    add_dependencies(shell_rescue_lock_wait_tests tarnwick)
    if(TARGET dictionaries)
        add_dependencies(shell_rescue_lock_wait_tests dictionaries)
    endif()
endif()
