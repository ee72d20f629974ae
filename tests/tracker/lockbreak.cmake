# Breaking a stale lock with several trackers at once, in real processes.
suite_test(lockbreak_test ${CMAKE_CURRENT_LIST_DIR}/lockbreak_test.cpp LIBS tracker_core harness)
# One project folder on a real network file system (sshfs over a private sshd
# on 127.0.0.1), mounted twice, trackers of two machines on it.
suite_test(netfs_test ${CMAKE_CURRENT_LIST_DIR}/netfs_test.cpp LIBS tracker_core harness)
target_compile_definitions(netfs_test PRIVATE PROJECT_TOOL="$<TARGET_FILE:project_tool>")
add_dependencies(netfs_test project_tool)
