suite_test(signals_e2e_test ${CMAKE_CURRENT_LIST_DIR}/signals_e2e_test.cpp LIBS e2e_pty harness tracker_data)
target_compile_definitions(signals_e2e_test PRIVATE MILEPOST_PATH="$<TARGET_FILE:milepost>"
  DOORSIGN_PATH="$<TARGET_FILE:doorsign>" SAMPLE_PROJECT="${PROJECT_SOURCE_DIR}/tracker/sample/DEMO.PJT")
add_dependencies(signals_e2e_test milepost milepost_help doorsign)
