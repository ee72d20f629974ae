# The report generator: report and CSV lines, definition files, the screens.
suite_test(reportgen_test
  ${CMAKE_CURRENT_LIST_DIR}/report_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/definition_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens_test.cpp
  LIBS reportgen_lib harness)
target_compile_definitions(reportgen_test PRIVATE README_FILE="${PROJECT_SOURCE_DIR}/README.md")
