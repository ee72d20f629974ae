add_library(harness STATIC ${CMAKE_CURRENT_LIST_DIR}/headless_host.cpp)
target_include_directories(harness PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(harness PUBLIC platform)
