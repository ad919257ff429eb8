# The scheduler on a generated network: full recalculation against a plain
# longest-path pass, recalculation after one link deletion, loop checks.
add_executable(scheduler_bench ${CMAKE_CURRENT_LIST_DIR}/SchedulerBench.cpp ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp)
target_link_libraries(scheduler_bench PRIVATE nodrava_schedule benchmark::benchmark)
