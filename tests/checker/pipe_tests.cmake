# The pipe and list modes of tarnwick, run through the built program and dictionaries.
if(TARGET tarnwick)
    quibren_test(pipe_mode_tests SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pipe_mode_test.cpp)
    add_dependencies(pipe_mode_tests tarnwick dictionaries)
endif()
