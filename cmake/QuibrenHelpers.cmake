# quibren_require_files(path...)
# Stops the configure when a named file is missing. Sources of a target need no such check
# (CMake stops on those itself); this is for files that are only run or read by a rule.
function(quibren_require_files)
    foreach(path ${ARGN})
        if(NOT EXISTS ${path})
            message(FATAL_ERROR "Missing file: ${path}")
        endif()
    endforeach()
endfunction()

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

# quibren_e2e(NAME SCRIPT)
# A whole-program run in tmux, written as a bash script under tests/e2e/.
function(quibren_e2e name script)
    set(path ${CMAKE_SOURCE_DIR}/tests/e2e/${script})
    quibren_require_files(${path})
    add_test(NAME e2e.${name} COMMAND bash ${path})
    set_tests_properties(e2e.${name} PROPERTIES
        LABELS e2e TIMEOUT 300
        ENVIRONMENT "QUIBREN_BIN_DIR=${QUIBREN_BIN_DIR};QUIBREN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# quibren_help(SOURCE src.txt OUTPUT ${QUIBREN_BIN_DIR}/NAME.HLP [TARGET name])
# Compiles a help source (UTF-8, mapped to code page 437) with tools/helpc at build time. The
# target, built by default, is named TARGET or help_<output file name without extension>.
function(quibren_help)
    cmake_parse_arguments(H "" "SOURCE;OUTPUT;TARGET" "" ${ARGN})
    if(NOT H_SOURCE OR NOT H_OUTPUT)
        message(FATAL_ERROR "quibren_help needs SOURCE and OUTPUT")
    endif()
    get_filename_component(source ${H_SOURCE} ABSOLUTE)
    if(NOT H_TARGET)
        get_filename_component(stem ${H_OUTPUT} NAME_WE)
        set(H_TARGET help_${stem})
    endif()
    set(charmap ${PROJECT_SOURCE_DIR}/data/cp437.tsv)
    quibren_require_files(${source} ${charmap})
    add_custom_command(OUTPUT ${H_OUTPUT}
        COMMAND helpc --charmap ${charmap} ${source} ${H_OUTPUT}
        DEPENDS helpc ${source} ${charmap}
        COMMENT "Compiling help ${H_OUTPUT}"
        VERBATIM)
    add_custom_target(${H_TARGET} ALL DEPENDS ${H_OUTPUT})
endfunction()
