# The programs' own options (--help, --version, a wrong one), run as a script runs them.
suite_test(options_e2e_test ${CMAKE_CURRENT_LIST_DIR}/options_e2e_test.cpp LIBS e2e_pty harness)
target_compile_definitions(options_e2e_test PRIVATE MILEPOST_PATH="$<TARGET_FILE:milepost>"
  MILEVIEW_PATH="$<TARGET_FILE:mileview>" DOORSIGN_PATH="$<TARGET_FILE:doorsign>" SUITE_VERSION="${PROJECT_VERSION}"
  RUN_SCRIPT="${PROJECT_SOURCE_DIR}/run" MKSAMPLE_PATH="$<TARGET_FILE:mksample>"
  SAMPLE_DIR="${PROJECT_SOURCE_DIR}/tracker/sample")
add_dependencies(options_e2e_test milepost mileview doorsign mksample)
