# DOS files on the host: links, FIFOs and devices, limits, line ends, modes, leftovers.
suite_test(dosfs_test ${CMAKE_CURRENT_LIST_DIR}/dosfs_test.cpp LIBS platform harness)
