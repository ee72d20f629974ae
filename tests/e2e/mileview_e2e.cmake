suite_test(mileview_e2e_test ${CMAKE_CURRENT_LIST_DIR}/mileview_e2e_test.cpp LIBS e2e_pty harness tracker_data)
target_compile_definitions(mileview_e2e_test PRIVATE MILEVIEW_PATH="$<TARGET_FILE:mileview>")
add_dependencies(mileview_e2e_test mileview)
