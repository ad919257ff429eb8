# One test program per *Test.cpp in the calling folder, named <prefix>_<file>, so
# that each area of a shared folder builds and fails on its own.
function(nodrava_add_test_per_file prefix library)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${prefix}_${name} ${src})
    target_link_libraries(${prefix}_${name} PRIVATE ${library} GTest::gtest_main)
    target_compile_definitions(${prefix}_${name} PRIVATE NODRAVA_SHARED_DIR="${NODRAVA_SHARED_DIR}"
                               NODRAVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${prefix}_${name} DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()
