# Helpers that give every area the same shape: one static library per source folder,
# one GoogleTest binary per test folder.

# orb_area(NAME DIR [DEPS ...]): static library orb_NAME from every .cpp of DIR.
# Includes name their area from the include roots src/engine and src ("image/Frame.h"); which
# area may include which is checked by tools/check-layering against docs/architecture.md.
#
# Every program that links an area, directly or through another area, takes the whole archive:
# blit modes, class records, image readers and everything else that registers itself from a
# static initialiser live in object files that nothing may refer to, and a plain archive would
# let the linker drop them. The option group travels with the library's usage requirements,
# so a new area, test binary or program gets it by linking the library as usual; it is one
# group per area, listed once however many paths lead to the area (areas that name each other
# included), so no object is loaded twice.
#
# Every area but the runtime also gets its class-record table (object/ClassRecordTable.h),
# g_ClassRecordTable_NAME, written by tools/gen-class-table from the area's sources and linked
# to the tables of the orb_ libraries among DEPS: start-up registers classes from it, so no
# class that only data names can be dropped by the linker.
function(orb_area NAME DIR)
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT NAME STREQUAL "runtime")
    set(_links "")
    foreach(_dep ${ARGN})
      if(_dep MATCHES "^orb_(.+)$" AND NOT _dep STREQUAL "orb_runtime")
        list(APPEND _links "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    list(JOIN _links "," _links_arg)
    set(_table "${CMAKE_CURRENT_BINARY_DIR}/ClassRecordTable_${NAME}.cpp")
    file(GLOB _headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    add_custom_command(
      OUTPUT "${_table}"
      COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tools/gen-class-table"
              --area ${NAME} --out "${_table}" --links "${_links_arg}"
              --root "${PROJECT_SOURCE_DIR}/src/engine" --root "${PROJECT_SOURCE_DIR}/src" ${_src}
      DEPENDS "${PROJECT_SOURCE_DIR}/tools/gen-class-table" ${_src} ${_headers}
      COMMENT "Class-record table of ${NAME}"
      VERBATIM)
    list(APPEND _src "${_table}")
  endif()
  add_library(orb_${NAME} STATIC ${_src})
  target_include_directories(orb_${NAME} PUBLIC "${PROJECT_SOURCE_DIR}/src/engine" "${PROJECT_SOURCE_DIR}/src")
  target_link_options(orb_${NAME} INTERFACE
    "SHELL:LINKER:--whole-archive $<TARGET_FILE:orb_${NAME}> LINKER:--no-whole-archive")
  set_property(TARGET orb_${NAME} PROPERTY ORB_SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(ARGN)
    target_link_libraries(orb_${NAME} PUBLIC ${ARGN})
  endif()
endfunction()

# True in OUT when one of the targets, or an area library they link, is orb_object.
function(_orb_links_object OUT)
  set(_todo ${ARGN})
  set(_seen)
  set(${OUT} FALSE PARENT_SCOPE)
  while(_todo)
    list(POP_FRONT _todo _target)
    if(_target STREQUAL "orb_object")
      set(${OUT} TRUE PARENT_SCOPE)
      return()
    endif()
    if(_target MATCHES "^orb_" AND TARGET ${_target} AND NOT _target IN_LIST _seen)
      list(APPEND _seen ${_target})
      get_target_property(_links ${_target} LINK_LIBRARIES)
      if(_links)
        list(APPEND _todo ${_links})
      endif()
    endif()
  endwhile()
endfunction()

# Test files are compiled in batches (CMake's unity build): each batch is one translation unit,
# so the inline code every test file shares (GoogleTest, the standard library, the engine's
# headers) is instrumented and generated once per batch instead of once per file. Names at file
# scope are therefore unique across an area's test files, and a file-scope using-directive
# reaches the files after it in its batch. 0 compiles every file on its own.
set(ORB_TEST_BATCH_SIZE 8 CACHE STRING "Test files per translation unit (0: one file each)")

# Every sanitised process spends most of a second starting (the sanitisers, the dynamic loader,
# the static registration of every class, the data paths), more than most cases take, so CTest
# runs the cases of one GoogleTest suite in one process: after TARGET is linked its cases are
# listed (cmake/OrbTestSuites.cmake) and one test per suite, named after the suite, runs them
# with --gtest_filter=Suite.*; a new case or suite needs no CMake edit. A suite of more than
# ORB_TEST_SUITE_MAX_CASES cases is run in parts of that many, "Suite:1", "Suite:2" and so on.
# Suites that orb_xvfb_test registers on their own (the target's ORB_SEPARATE_SUITES) are left
# out: outside Xvfb their cases only skip themselves. The suites a folder lists in
# ORB_TEST_EACH_CASE_SUITES have cases that still depend on the cases run before them in their
# process; each of their cases is a test of its own, "Suite.Case".
set(ORB_TEST_SUITE_MAX_CASES 0 CACHE STRING "Most cases of one suite that one test process runs (0: all)")
option(ORB_TEST_EACH_CASE "Register every GoogleTest case as a test and process of its own" OFF)

function(_orb_discover_suites TARGET)
  set(_tests_file "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_suites.cmake")
  set(_include_file "${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_suites_include.cmake")
  get_target_property(_executor ${TARGET} CROSSCOMPILING_EMULATOR)
  add_custom_command(
    TARGET ${TARGET} POST_BUILD
    BYPRODUCTS "${_tests_file}"
    COMMAND "${CMAKE_COMMAND}"
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${TARGET}>"
            -D "TEST_EXECUTOR=${_executor}"
            -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -D "TEST_FILTER=${ORB_TEST_FILTER}"
            -D "TEST_LABELS=${ORB_TEST_LABELS}"
            -D "SEPARATE_SUITES=$<TARGET_PROPERTY:${TARGET},ORB_SEPARATE_SUITES>"
            -D "EACH_CASE_SUITES=${ORB_TEST_EACH_CASE_SUITES}"
            -D "MAX_CASES=${ORB_TEST_SUITE_MAX_CASES}"
            -D "DISCOVERY_TIMEOUT=120"
            -D "CTEST_FILE=${_tests_file}"
            -P "${PROJECT_SOURCE_DIR}/cmake/OrbTestSuites.cmake"
    VERBATIM)
  file(WRITE "${_include_file}"
    "if(EXISTS \"${_tests_file}\")\n"
    "  include(\"${_tests_file}\")\n"
    "else()\n"
    "  add_test(${TARGET}_NOT_BUILT ${TARGET}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include_file}")
endfunction()

# orb_test_area(NAME [LIBS ...]): test binary test_NAME from every .cpp of the folder; its tests
# carry the labels of ORB_TEST_LABELS when the calling folder sets it, and only the tests that
# match the GoogleTest filter ORB_TEST_FILTER, when set, are registered. CTest runs each
# GoogleTest suite as one test, one process for all its cases (_orb_discover_suites); a folder
# that sets ORB_TEST_EACH_CASE registers every case as a test and process of its own instead.
# A binary that links the object model also runs the class check (tests/support/ClassCheck.h)
# over every class linked into it, and checks that every class its own area and its tests
# implement is registered.
function(orb_test_area NAME)
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  # Every test process runs with a home and user data folder of its own (tests/support/TestHome.cpp).
  add_executable(test_${NAME} ${_src} "${PROJECT_SOURCE_DIR}/tests/support/TestHome.cpp")
  target_link_libraries(test_${NAME} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_include_directories(test_${NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  target_compile_definitions(test_${NAME} PRIVATE
    ORB_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(ORB_TEST_BATCH_SIZE GREATER 0)
    set_target_properties(test_${NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORB_TEST_BATCH_SIZE})
    # GCC warns when a test derives from a fixture of an anonymous namespace outside the main
    # file, a warning meant for headers: in a batch every test file is included by the unit.
    target_compile_options(test_${NAME} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  _orb_links_object(_has_classes ${ARGN})
  if(_has_classes)
    set(_folders "\"${CMAKE_CURRENT_SOURCE_DIR}\"")
    if(TARGET orb_${NAME})
      get_target_property(_area_dir orb_${NAME} ORB_SOURCE_DIR)
      string(APPEND _folders ", \"${_area_dir}\"")
    endif()
    set(_content "// Written by the build: the folders whose classes test_${NAME} must register.\n")
    string(APPEND _content "extern const char* const g_ClassSourceFolders[] = {${_folders}, nullptr};\n")
    file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/ClassSourceFolders.cpp" CONTENT "${_content}")
    target_sources(test_${NAME} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/ClassSourceFolders.cpp")
    target_link_libraries(test_${NAME} PRIVATE orb_class_check)
  endif()
  # Every test runs headless with a fixed time zone. gtest_discover_tests splits an ENVIRONMENT
  # list into separate properties (only its first variable would arrive), so the variables are
  # set by running the binary through env, for discovery and for every test.
  set_target_properties(test_${NAME} PROPERTIES
    CROSSCOMPILING_EMULATOR "env;SDL_VIDEODRIVER=dummy;ALSOFT_DRIVERS=null;TZ=UTC")
  if(ORB_TEST_EACH_CASE)
    set(_discover DISCOVERY_TIMEOUT 120)
    if(ORB_TEST_FILTER)
      list(APPEND _discover TEST_FILTER "${ORB_TEST_FILTER}")
    endif()
    if(ORB_TEST_LABELS)
      list(APPEND _discover PROPERTIES LABELS "${ORB_TEST_LABELS}")
    endif()
    gtest_discover_tests(test_${NAME} ${_discover})
  else()
    _orb_discover_suites(test_${NAME})
  endif()
endfunction()

# orb_xvfb_test(NAME TARGET TIMEOUT VARIABLES...): the tests NAME.* of the test binary run under
# a private X server of their own (tools/with-xvfb; needs Debian's xvfb) with the environment
# VARIABLES ("NAME=value"), labelled "xvfb", in place of the binary's test of the suite NAME;
# nothing when there is no Xvfb.
function(orb_xvfb_test NAME TARGET TIMEOUT)
  find_program(XVFB_SERVER Xvfb)
  if(XVFB_SERVER)
    add_test(NAME ${NAME}
             COMMAND "${PROJECT_SOURCE_DIR}/tools/with-xvfb" $<TARGET_FILE:${TARGET}> --gtest_filter=${NAME}.*)
    set_tests_properties(${NAME} PROPERTIES LABELS xvfb TIMEOUT ${TIMEOUT} ENVIRONMENT "${ARGN}")
    set_property(TARGET ${TARGET} APPEND PROPERTY ORB_SEPARATE_SUITES ${NAME})
  endif()
endfunction()
