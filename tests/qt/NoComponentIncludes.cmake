# SPDX-License-Identifier: MIT
# Fails when a source of the window-system layer includes a component header, by any path:
# the include path already keeps them out of reach, but a relative path would get past it.
# cmake -DLAYER_DIR=<window-system folder> -DCOMPONENTS_DIR=<components folder> -P NoComponentIncludes.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB component_headers RELATIVE ${COMPONENTS_DIR} ${COMPONENTS_DIR}/*.h)
file(GLOB_RECURSE layer_sources ${LAYER_DIR}/*.h ${LAYER_DIR}/*.cpp)
if(NOT component_headers OR NOT layer_sources)
  message(FATAL_ERROR "nothing to compare: components '${COMPONENTS_DIR}', layer '${LAYER_DIR}'")
endif()
set(found "")
foreach(source IN LISTS layer_sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*/)?([^/\"]+)\".*$" "\\2" header "${line}")
    if(header IN_LIST component_headers)
      string(APPEND found "\n  ${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the window-system layer includes component headers:${found}")
endif()
