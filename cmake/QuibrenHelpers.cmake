# quibren_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1 l2])
# One GoogleTest program, its cases registered one by one with CTest.
function(quibren_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        QUIBREN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        QUIBREN_BIN_DIR="${QUIBREN_BIN_DIR}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(labels unit ${T_LABELS})
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 120
        PROPERTIES LABELS "${labels}" TIMEOUT 300)
endfunction()

# quibren_e2e(NAME SCRIPT [DEPENDS targets...])
# A whole-program run in tmux, written as a bash script under tests/e2e/.
function(quibren_e2e name script)
    cmake_parse_arguments(T "" "" "DEPENDS" ${ARGN})
    add_test(NAME e2e.${name}
        COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/${script})
    set_tests_properties(e2e.${name} PROPERTIES
        LABELS e2e TIMEOUT 300
        ENVIRONMENT "QUIBREN_BIN_DIR=${QUIBREN_BIN_DIR};QUIBREN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# quibren_tool_subdirs(): every sub-folder with a CMakeLists.txt joins the build.
macro(quibren_subdirs)
    file(GLOB _subs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(_sub ${_subs})
        if(IS_DIRECTORY ${_sub} AND EXISTS ${_sub}/CMakeLists.txt)
            add_subdirectory(${_sub})
        endif()
    endforeach()
endmacro()
