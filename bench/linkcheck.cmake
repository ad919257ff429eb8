# CheckCR against one search per query, RemoveLink against full recalculations.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp AND TARGET nodrava_redundant)
  add_executable(linkcheck_bench ${CMAKE_CURRENT_LIST_DIR}/LinkCheckBench.cpp ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp)
  target_link_libraries(linkcheck_bench PRIVATE nodrava_redundant nodrava_host benchmark::benchmark)
endif()
