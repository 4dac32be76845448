include(GoogleTest)

# umbrak_test(<name> SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest executable; each TEST becomes its own ctest case. Tests run with the source tree
# as working directory so they can read content/ and their fixtures by relative path.
function(umbrak_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  umbrak_target_warnings(${name})
  # Test sources are mostly fixtures and template-heavy assertions: in the dev build they compile
  # at -O1 with line tables only, which halves their build time; the code under test keeps -O2
  # and full debug info (the asan preset builds everything with line tables only, enough for
  # its stack traces to name file and line). At -O1 GCC
  # guesses null dereferences inside the JSON library's inlined code, so that warning is off
  # for test sources only.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1 -Wno-null-dereference>)
  # Discovered tests take exactly one label value (a list would spill into the next property and
  # lose ENVIRONMENT), so several labels become one "a/b" label; `ctest -L` matches by regex, so
  # `-L a` and `-L b` both still select the suite.
  string(JOIN "/" labels ${ARG_LABELS})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    PROPERTIES LABELS "${labels}" ENVIRONMENT "UMBRAK_BUILD_DIR=${PROJECT_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
