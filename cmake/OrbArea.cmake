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

# orb_test_area(NAME [LIBS ...]): test binary test_NAME from every .cpp of the folder; its tests
# carry the labels of ORB_TEST_LABELS when the calling folder sets it, and only the tests that
# match the GoogleTest filter ORB_TEST_FILTER, when set, are registered.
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
  set(_discover DISCOVERY_TIMEOUT 120)
  if(ORB_TEST_FILTER)
    list(APPEND _discover TEST_FILTER "${ORB_TEST_FILTER}")
  endif()
  if(ORB_TEST_LABELS)
    list(APPEND _discover PROPERTIES LABELS "${ORB_TEST_LABELS}")
  endif()
  gtest_discover_tests(test_${NAME} ${_discover})
endfunction()

# orb_xvfb_test(NAME TARGET TIMEOUT VARIABLES...): the tests NAME.* of the test binary run under
# a private X server of their own (tools/with-xvfb; needs Debian's xvfb) with the environment
# VARIABLES ("NAME=value"), labelled "xvfb"; nothing when there is no Xvfb.
function(orb_xvfb_test NAME TARGET TIMEOUT)
  find_program(XVFB_SERVER Xvfb)
  if(XVFB_SERVER)
    add_test(NAME ${NAME}
             COMMAND "${PROJECT_SOURCE_DIR}/tools/with-xvfb" $<TARGET_FILE:${TARGET}> --gtest_filter=${NAME}.*)
    set_tests_properties(${NAME} PROPERTIES LABELS xvfb TIMEOUT ${TIMEOUT} ENVIRONMENT "${ARGN}")
  endif()
endfunction()
