# The interactive checker: screen toolkit, error box, start-up, correction screens, document
# scan and summary.
list(APPEND CHECKER_INTERACTIVE_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/checker_app.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/correction.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/document_scan.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/error_box.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/error_texts.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/interactive_main.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/line_rules.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/run_settings.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/screen_port.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/spell_engine_dictionary.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/summary.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/summary_texts.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/toolkit.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/word_popups.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/work_files.cpp
)
