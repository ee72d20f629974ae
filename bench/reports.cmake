if(benchmark_FOUND)
  add_executable(reports_bench ${CMAKE_CURRENT_LIST_DIR}/reports_bench.cpp)
  target_link_libraries(reports_bench PRIVATE tracker_core platform_render benchmark::benchmark)
endif()
