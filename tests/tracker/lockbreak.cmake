# Breaking a stale lock with several trackers at once, in real processes.
suite_test(lockbreak_test ${CMAKE_CURRENT_LIST_DIR}/lockbreak_test.cpp LIBS tracker_core harness)
