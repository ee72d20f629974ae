suite_test(milepost_grid_e2e_test ${CMAKE_CURRENT_LIST_DIR}/milepost_grid_e2e_test.cpp LIBS e2e_pty harness)
target_compile_definitions(milepost_grid_e2e_test PRIVATE MILEPOST_PATH="$<TARGET_FILE:milepost>"
  SAMPLE_PROJECT="${PROJECT_SOURCE_DIR}/tracker/sample/DEMO.PJT")
add_dependencies(milepost_grid_e2e_test milepost milepost_help)
