# Project XML load and save against plain pugixml on a generated 100,000-task schedule.
# The generator is shared with the scheduler's benchmark.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp)
  add_executable(mspdi_bench ${CMAKE_CURRENT_LIST_DIR}/MspdiBench.cpp ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/WriteProjectXml.cpp)
  target_link_libraries(mspdi_bench PRIVATE nodrava_schedule benchmark::benchmark pugixml::pugixml)
endif()
