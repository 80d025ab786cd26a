# The pipe and list modes of tarnwick.
list(APPEND CHECKER_PIPE_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/dictionary_search.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pipe_mode.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pipe_streams.cpp
)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/pipe_mode.cpp PROPERTIES
    COMPILE_DEFINITIONS TARNWICK_VERSION="${PROJECT_VERSION}")
