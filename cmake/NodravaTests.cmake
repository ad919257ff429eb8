# Every GoogleTest program is registered through nodrava_add_tests: the library
# under test linked, the test helpers' folder on the include path, the sample
# data folders defined, and the tests discovered. WINDOWS programs bring their
# own main (an application object, offscreen) and run with QT_QPA_PLATFORM=offscreen.
#   nodrava_add_tests(<name> SOURCES <files...> LIBRARIES <libs...> [INCLUDES <dirs...>] [WINDOWS])
function(nodrava_add_tests name)
  cmake_parse_arguments(T "WINDOWS" "" "SOURCES;LIBRARIES;INCLUDES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${T_INCLUDES})
  target_compile_definitions(${name} PRIVATE NODRAVA_SHARED_DIR="${NODRAVA_SHARED_DIR}"
                             NODRAVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                             NODRAVA_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
  if(T_WINDOWS)
    target_link_libraries(${name} PRIVATE ${T_LIBRARIES} Qt6::Widgets Qt6::Test GTest::gtest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBRARIES} GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# One test program per *Test.cpp in the calling folder, named <prefix>_<file>, so
# that each area of a shared folder builds and fails on its own.
function(nodrava_add_test_per_file prefix library)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME_WE)
    nodrava_add_tests(${prefix}_${name} SOURCES ${src} LIBRARIES ${library})
  endforeach()
endfunction()
