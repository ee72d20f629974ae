if(benchmark_FOUND)
  add_executable(delay_bench ${CMAKE_CURRENT_LIST_DIR}/delay_bench.cpp)
  target_link_libraries(delay_bench PRIVATE platform benchmark::benchmark)
endif()
