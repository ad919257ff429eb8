# Trace between on a generated network against networkx's descendants & ancestors.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp AND TARGET nodrava_between)
  add_executable(between_bench ${CMAKE_CURRENT_LIST_DIR}/BetweenBench.cpp ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp)
  target_link_libraries(between_bench PRIVATE nodrava_between nodrava_host benchmark::benchmark)
  target_compile_definitions(between_bench PRIVATE BETWEEN_PEER_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/between_peer.py")
endif()
