# The trace run on generated networks: backward traces (plain and Append) against
# the same reachability in networkx, measured in the same run; a total slack
# trace against full recalculations; the run under a real Qt event loop against
# the headless run.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp AND TARGET nodrava_tracerun AND TARGET nodrava_shell)
  add_executable(trace_bench ${CMAKE_CURRENT_LIST_DIR}/TraceBench.cpp ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp)
  target_link_libraries(trace_bench PRIVATE nodrava_tracerun nodrava_host nodrava_shell
                        nodrava_hostapp benchmark::benchmark)
  target_compile_definitions(trace_bench PRIVATE TRACE_PEER_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/trace_peer.py")
endif()
