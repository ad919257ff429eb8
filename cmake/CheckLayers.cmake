# Run as a test: nothing above the host includes the schedule's headers; what
# those folders need of the schedule comes through host/ headers. The host's own
# front ends (its window and the command line's file commands) may.
# Usage: cmake -DSOURCE_DIR=<clone> -P CheckLayers.cmake
set(above_host command shell profiles profilewindows app trace events tracerun between redundant xls)
set(found)
foreach(dir IN LISTS above_host)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/src/${dir}/*.h ${SOURCE_DIR}/src/${dir}/*.cpp)
  foreach(src IN LISTS sources)
    file(STRINGS ${src} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]schedule/")
    foreach(hit IN LISTS hits)
      file(RELATIVE_PATH rel ${SOURCE_DIR} ${src})
      list(APPEND found "${rel}: ${hit}")
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "schedule headers included above the host (use a host/ header):\n  ${text}")
endif()
