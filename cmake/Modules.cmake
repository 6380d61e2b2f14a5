# tessaroam_module(<name> [DIRS <folders...>] [FILES <sources...>] [EXCLUDE <sources...>]
#                  [DEPS <targets...>])
#
# One static library from every .cpp directly in the listed folders (a module and its backend
# subfolders) plus the listed files, less the excluded ones (paths from the repository root).
# DEPS are what the module's code uses, and nothing else: each module's test links it alone.
function(tessaroam_module name)
  cmake_parse_arguments(M "" "" "DEPS;DIRS;FILES;EXCLUDE" ${ARGN})
  set(globs "")
  foreach(dir ${M_DIRS})
    list(APPEND globs "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  endforeach()
  set(sources "")
  if(globs)
    file(GLOB sources CONFIGURE_DEPENDS ${globs})
  endif()
  foreach(file ${M_FILES})
    list(APPEND sources "${CMAKE_SOURCE_DIR}/${file}")
  endforeach()
  foreach(file ${M_EXCLUDE})
    list(REMOVE_ITEM sources "${CMAKE_SOURCE_DIR}/${file}")
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "module ${name} has no sources")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE tessaroam_options)
endfunction()

# tessaroam_test(<name> DIR <folder under tests/> DEPS <targets...>)
#
# One GoogleTest program per tested folder; `tests` builds them all, ctest runs them. DEPS is
# the library under test (with what it declares), so the program also proves the library links
# on its own.
function(tessaroam_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${T_DIR}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "test ${name} has no sources in tests/${T_DIR}")
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_DEPS} tessaroam_test_support GTest::gmock GTest::gtest
                                        tessaroam_options)
  target_compile_definitions(${name} PRIVATE
    TESSAROAM_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/${T_DIR}"
    TESSAROAM_RESOURCE_DIR="${TESSAROAM_RESOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    TIMEOUT 600)
  add_dependencies(tests ${name})
endfunction()
