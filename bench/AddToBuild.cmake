# Lets bench/run build the harness in its own build folder before the top level adds bench/
# itself (CMAKE_PROJECT_clipview_INCLUDE); once it does, this file stands aside.
file(READ ${CMAKE_SOURCE_DIR}/CMakeLists.txt clipviewTopLevel)
if(NOT clipviewTopLevel MATCHES "add_subdirectory\\(bench\\)")
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR}/bench)
endif()
