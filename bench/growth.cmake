# How the four inputs that once grew quadratically grow now, at 1x, 10x and
# 100x their size: recurring calendar exceptions, links written for one task,
# lagged links of one task in the scheduler, and the key depth of an export.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/GrowthBench.cpp)
  add_executable(growth_bench ${CMAKE_CURRENT_LIST_DIR}/GrowthBench.cpp)
  target_link_libraries(growth_bench PRIVATE nodrava_profiles benchmark::benchmark)
endif()
