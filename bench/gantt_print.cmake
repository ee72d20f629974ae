if(benchmark_FOUND)
  add_executable(gantt_print_bench ${CMAKE_CURRENT_LIST_DIR}/gantt_print_bench.cpp)
  target_link_libraries(gantt_print_bench PRIVATE tracker_core benchmark::benchmark)
endif()
