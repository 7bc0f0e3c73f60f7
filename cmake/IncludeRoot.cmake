# Each library shows the code that links it its own folder and nothing else. Its include root, in
# the build tree, holds one link named after the folder (or links to the named headers only), so
# that "calendar/QvCal.h" resolves only for code that links the calendar and an include of a
# library that is not linked fails to build.
#   lunaro_include_root(<target> <folder> [NAME <name>] [HEADERS <header>...])
# <folder> is relative to the source root; <name> (default: the folder's last part) is the first
# part of the include path.
function(lunaro_include_root target folder)
  cmake_parse_arguments(ARG "" "NAME" "HEADERS" ${ARGN})
  if(NOT ARG_NAME)
    cmake_path(GET folder FILENAME ARG_NAME)
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(source ${PROJECT_SOURCE_DIR}/${folder})
  if(ARG_HEADERS)
    file(MAKE_DIRECTORY ${root}/${ARG_NAME})
    foreach(header ${ARG_HEADERS})
      file(CREATE_LINK ${source}/${header} ${root}/${ARG_NAME}/${header} SYMBOLIC)
    endforeach()
  else()
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${source} ${root}/${ARG_NAME} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
