suite_test(output_test ${CMAKE_CURRENT_LIST_DIR}/output_test.cpp LIBS platform harness)
