if(NOT TARGET editor_print_tests)
    quibren_test(editor_print_tests SOURCES print_output_test.cpp LIBS editor)
endif()
