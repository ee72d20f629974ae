suite_test(reports_e2e_test ${CMAKE_CURRENT_LIST_DIR}/reports_e2e_test.cpp LIBS e2e_pty harness)
target_compile_definitions(reports_e2e_test PRIVATE MILEPOST_PATH="$<TARGET_FILE:milepost>")
add_dependencies(reports_e2e_test milepost milepost_help)
