if(benchmark_FOUND)
  add_executable(doorsign_signs_bench ${CMAKE_CURRENT_LIST_DIR}/doorsign_signs_bench.cpp)
  target_link_libraries(doorsign_signs_bench PRIVATE doorsign_lib platform_render benchmark::benchmark)
endif()
