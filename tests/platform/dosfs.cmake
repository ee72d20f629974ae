# DOS files on the host: links, FIFOs and devices, limits, line ends, modes, leftovers.
suite_test(dosfs_test ${CMAKE_CURRENT_LIST_DIR}/dosfs_test.cpp LIBS platform harness)
# The output guard: what an output would really write, and links planted by others.
suite_test(output_guard_test ${CMAKE_CURRENT_LIST_DIR}/output_guard_test.cpp LIBS platform harness)
# Who holds a lock or a temporary file, and when that holder is provably gone.
suite_test(owner_test ${CMAKE_CURRENT_LIST_DIR}/owner_test.cpp LIBS platform)
