# The redundant-link report's workbook of 10,000 rows: built, sorted, fitted and saved.
if(TARGET nodrava_xls)
  add_executable(xls_bench ${CMAKE_CURRENT_LIST_DIR}/XlsBench.cpp)
  set_target_properties(xls_bench PROPERTIES AUTOMOC OFF)
  target_link_libraries(xls_bench PRIVATE nodrava_xls benchmark::benchmark)
endif()
