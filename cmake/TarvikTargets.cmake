# One library per source folder, one test executable per test folder.

function(tarvik_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

function(tarvik_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} tarvik_testsupport GTest::gmock)
    # The test main sets the headless platform and the browser sandbox itself, so a test runs alike from
    # CTest and by hand.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
