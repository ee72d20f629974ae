# The settings screen in a real terminal, down to MILEPOST.PRM.
suite_test(milepost_settings_e2e_test ${CMAKE_CURRENT_LIST_DIR}/milepost_settings_test.cpp LIBS e2e_pty harness)
target_compile_definitions(milepost_settings_e2e_test PRIVATE MILEPOST_PATH="$<TARGET_FILE:milepost>")
add_dependencies(milepost_settings_e2e_test milepost milepost_help)
