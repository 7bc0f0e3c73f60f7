# lunaro_discover_tests(<target> [ENVIRONMENT <name=value>...] [<gtest_discover_tests options>...])
#
# gtest_discover_tests with an environment of several variables. gtest_discover_tests hands its
# PROPERTIES to CTest as one flat list, so a list value such as ENVIRONMENT "A=1;B=2" arrives as
# separate arguments and only its first element survives. Here the environment is set on the
# discovered tests afterwards, from a file that CTest reads after the file of discovered tests.
function(lunaro_discover_tests TARGET)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENVIRONMENT")
  get_property(count TARGET ${TARGET} PROPERTY LUNARO_DISCOVERY_COUNT)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(TARGET ${TARGET} PROPERTY LUNARO_DISCOVERY_COUNT ${count})
  set(list_name "${TARGET}_TESTS_${count}")
  gtest_discover_tests(${TARGET} DISCOVERY_TIMEOUT 60 TEST_LIST ${list_name}
                       ${arg_UNPARSED_ARGUMENTS})
  if(arg_ENVIRONMENT)
    set(file "${CMAKE_CURRENT_BINARY_DIR}/${list_name}_environment.cmake")
    file(WRITE "${file}"
         "if(${list_name})\n"
         "  set_tests_properties(\${${list_name}} PROPERTIES ENVIRONMENT [==[${arg_ENVIRONMENT}]==])\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
  endif()
endfunction()
