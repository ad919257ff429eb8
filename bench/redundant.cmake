# The redundant link report on a generated network against the graph library's
# transitive reduction and a blocked-bitset reduction, the report with removal
# against without, and its memory against the loaded schedule's.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp AND TARGET nodrava_redundant)
  find_package(Boost REQUIRED)
  add_executable(redundant_bench ${CMAKE_CURRENT_LIST_DIR}/RedundantBench.cpp ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp)
  target_link_libraries(redundant_bench PRIVATE nodrava_redundant nodrava_host Boost::headers benchmark::benchmark)
endif()
