# Tests of the interactive checker: its screen toolkit, error box, options, correction screens,
# document scan and summary, driven on the headless screen with scripted keys.
if(TARGET checker AND TARGET spelling AND TARGET dos AND TARGET screen)
    quibren_test(checker_interactive_tests
        SOURCES
            ${CMAKE_CURRENT_SOURCE_DIR}/checker_app_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/checker_engine_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/correction_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/document_scan_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/error_box_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/line_rules_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/options_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/summary_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/toolkit_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/work_files_test.cpp
        LIBS checker)
    # The whole run with the real engine reads the dictionaries of the build.
    if(TARGET dictionaries)
        add_dependencies(checker_interactive_tests dictionaries)
    endif()
endif()


# Whole runs in tmux with the built dictionaries.
if(TARGET tarnwick)
    foreach(run correct quit options errors resize hangup signals)
        quibren_e2e(tarnwick_${run} tarnwick_${run}.sh)
    endforeach()
endif()
