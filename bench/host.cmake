# The built-in host's per-task calls on a generated network against the same
# work done straight on the model.
add_executable(host_bench ${CMAKE_CURRENT_LIST_DIR}/HostBench.cpp ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp)
target_link_libraries(host_bench PRIVATE nodrava_host benchmark::benchmark)
