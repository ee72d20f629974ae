suite_test(doorsign_pace_e2e_test ${CMAKE_CURRENT_LIST_DIR}/doorsign_pace_test.cpp LIBS e2e_pty harness)
target_compile_definitions(doorsign_pace_e2e_test PRIVATE DOORSIGN_PATH="$<TARGET_FILE:doorsign>")
add_dependencies(doorsign_pace_e2e_test doorsign)
