# Helpers that give every area the same shape: one static library per source folder,
# one GoogleTest binary per test folder.

# orb_area(NAME DIR [DEPS ...]): static library orb_NAME from every .cpp of DIR.
# Includes name their area from the include roots src/engine and src ("image/Frame.h"); which
# area may include which is checked by tools/check-layering against docs/architecture.md.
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
  if(ARGN)
    target_link_libraries(orb_${NAME} PUBLIC ${ARGN})
  endif()
endfunction()

# orb_test_area(NAME [LIBS ...]): test binary test_NAME from every .cpp of the folder.
function(orb_test_area NAME)
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(test_${NAME} ${_src})
  target_link_libraries(test_${NAME} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_include_directories(test_${NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  target_compile_definitions(test_${NAME} PRIVATE
    ORB_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # Every test runs headless with a fixed time zone. gtest_discover_tests splits an ENVIRONMENT
  # list into separate properties (only its first variable would arrive), so the variables are
  # set by running the binary through env, for discovery and for every test.
  set_target_properties(test_${NAME} PROPERTIES
    CROSSCOMPILING_EMULATOR "env;SDL_VIDEODRIVER=dummy;ALSOFT_DRIVERS=null;TZ=UTC")
  gtest_discover_tests(test_${NAME} DISCOVERY_TIMEOUT 120)
endfunction()
