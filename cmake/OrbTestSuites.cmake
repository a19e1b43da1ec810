# Run by the build after a test binary is linked (cmake -P): lists the binary's GoogleTest cases
# and writes CTEST_FILE, one CTest test per suite that runs every case of the suite in one
# process. A suite of more than MAX_CASES cases (0: no limit) is split into parts of at most
# MAX_CASES cases in listing order, "Suite:1", "Suite:2" and so on.
#
#   -D TEST_EXECUTABLE=...  the binary          -D TEST_EXECUTOR=...   the command that runs it
#   -D TEST_WORKING_DIR=... where it runs       -D TEST_FILTER=...     the cases to register
#   -D TEST_LABELS=...      labels of every test
#   -D SEPARATE_SUITES=...  suites registered elsewhere, left out here
#   -D EACH_CASE_SUITES=... suites whose every case is a test of its own, "Suite.Case"
#   -D DISCOVERY_TIMEOUT=... seconds the listing may take
cmake_minimum_required(VERSION 3.25)

set(_list_args --gtest_list_tests)
if(TEST_FILTER)
  list(APPEND _list_args "--gtest_filter=${TEST_FILTER}")
endif()
execute_process(
  COMMAND ${TEST_EXECUTOR} "${TEST_EXECUTABLE}" ${_list_args}
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE _output
  RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${_result}):\n${_output}")
endif()

# GoogleTest's listing: a suite per line ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."), its
# cases below it indented by two spaces ("Case" or "Case/0  # GetParam() = ...").
string(REPLACE ";" "\\;" _output "${_output}")
string(REPLACE "\n" ";" _lines "${_output}")
set(_suites)
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^  ([^ ]+)")
    if(DEFINED _suite)
      list(APPEND "_cases_${_suite}" "${CMAKE_MATCH_1}")
    endif()
  elseif(_line MATCHES "^([^ ]+)\\.( |$)")
    set(_suite "${CMAKE_MATCH_1}")
    if(_suite IN_LIST SEPARATE_SUITES)
      unset(_suite)
    else()
      list(APPEND _suites "${_suite}")
    endif()
  endif()
endforeach()

function(_orb_quote OUT VALUE)
  set(${OUT} "[==[${VALUE}]==]" PARENT_SCOPE)
endfunction()

set(_command "")
foreach(_word IN LISTS TEST_EXECUTOR)
  _orb_quote(_quoted "${_word}")
  string(APPEND _command " ${_quoted}")
endforeach()
_orb_quote(_quoted "${TEST_EXECUTABLE}")
string(APPEND _command " ${_quoted}")
_orb_quote(_directory "${TEST_WORKING_DIR}")
set(_label_property "")
if(TEST_LABELS)
  _orb_quote(_quoted "${TEST_LABELS}")
  set(_label_property " LABELS ${_quoted}")
endif()

# NAME runs the cases FILTER matches; a test of one case is reported skipped when the case skips
# itself, as CTest cannot tell a suite whose every case skipped from one that ran.
set(_script "")
function(_orb_add_test NAME FILTER CASES)
  _orb_quote(_name "${NAME}")
  _orb_quote(_filter "--gtest_filter=${FILTER}")
  string(APPEND _script "add_test(${_name}${_command} ${_filter} --gtest_also_run_disabled_tests)\n")
  string(APPEND _script "set_tests_properties(${_name} PROPERTIES WORKING_DIRECTORY ${_directory}${_label_property}")
  if(CASES EQUAL 1)
    string(APPEND _script " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
  endif()
  string(APPEND _script ")\n")
  set(_script "${_script}" PARENT_SCOPE)
endfunction()

foreach(_suite IN LISTS _suites)
  set(_cases ${_cases_${_suite}})
  list(LENGTH _cases _count)
  if(_suite IN_LIST EACH_CASE_SUITES)
    foreach(_case IN LISTS _cases)
      _orb_add_test("${_suite}.${_case}" "${_suite}.${_case}" 1)
    endforeach()
  elseif(MAX_CASES GREATER 0 AND _count GREATER MAX_CASES)
    set(_part 0)
    set(_first 0)
    while(_first LESS _count)
      math(EXPR _part "${_part} + 1")
      list(SUBLIST _cases ${_first} ${MAX_CASES} _in_part)
      list(LENGTH _in_part _in_part_count)
      math(EXPR _first "${_first} + ${_in_part_count}")
      list(TRANSFORM _in_part PREPEND "${_suite}.")
      list(JOIN _in_part ":" _filter)
      _orb_add_test("${_suite}:${_part}" "${_filter}" ${_in_part_count})
    endwhile()
  elseif(_count GREATER 0)
    # Under a filter a suite's test names its cases, so it runs none the filter leaves out.
    if(TEST_FILTER)
      list(TRANSFORM _cases PREPEND "${_suite}.")
      list(JOIN _cases ":" _filter)
    else()
      set(_filter "${_suite}.*")
    endif()
    _orb_add_test("${_suite}" "${_filter}" ${_count})
  endif()
endforeach()

file(WRITE "${CTEST_FILE}" "${_script}")
