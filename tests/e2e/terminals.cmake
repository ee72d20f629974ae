suite_test(terminals_e2e_test ${CMAKE_CURRENT_LIST_DIR}/terminals_e2e_test.cpp LIBS e2e_pty harness tracker_data)
target_compile_definitions(terminals_e2e_test PRIVATE MILEPOST_PATH="$<TARGET_FILE:milepost>"
                           MILEVIEW_PATH="$<TARGET_FILE:mileview>" DOORSIGN_PATH="$<TARGET_FILE:doorsign>"
                           SAMPLE_PROJECT="${PROJECT_SOURCE_DIR}/tracker/sample/DEMO.PJT")
add_dependencies(terminals_e2e_test milepost mileview doorsign milepost_help)
