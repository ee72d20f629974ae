if(benchmark_FOUND)
  add_executable(tools_bench ${CMAKE_CURRENT_LIST_DIR}/tools_bench.cpp)
  target_link_libraries(tools_bench PRIVATE tracker_core benchmark::benchmark)
endif()
