# Whole commands against their yardsticks, each in a fresh process: nodrava-cli
# info, trace and save against a bare pugixml load, and the save after a total
# slack trace against pugixml's own save, on 100,000 tasks and 250,000 links.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp AND TARGET nodrava-cli)
  add_executable(pugixml_peer ${CMAKE_CURRENT_LIST_DIR}/PugixmlPeer.cpp)
  target_link_libraries(pugixml_peer PRIVATE pugixml::pugixml)
  add_executable(command_bench ${CMAKE_CURRENT_LIST_DIR}/CommandBench.cpp ${CMAKE_CURRENT_LIST_DIR}/GenerateSchedule.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/WriteProjectXml.cpp)
  target_link_libraries(command_bench PRIVATE nodrava_schedule benchmark::benchmark pugixml::pugixml)
  target_compile_definitions(command_bench PRIVATE NODRAVA_CLI="$<TARGET_FILE:nodrava-cli>"
                             PUGIXML_PEER="$<TARGET_FILE:pugixml_peer>")
  add_dependencies(command_bench nodrava-cli pugixml_peer)
endif()
