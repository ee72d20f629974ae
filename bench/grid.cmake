if(benchmark_FOUND)
  add_executable(grid_bench ${CMAKE_CURRENT_LIST_DIR}/grid_bench.cpp)
  target_link_libraries(grid_bench PRIVATE tracker_core benchmark::benchmark)
endif()
