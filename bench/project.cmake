if(benchmark_FOUND)
  add_executable(project_bench ${CMAKE_CURRENT_LIST_DIR}/project_bench.cpp)
  target_link_libraries(project_bench PRIVATE tracker_core benchmark::benchmark)
endif()
