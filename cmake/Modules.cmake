# tessaroam_module(<name> DIRS <folders...> [DEPS <targets...>])
#
# One static library from every .cpp directly in the listed folders (a module and its
# backend subfolders). A module without sources yet becomes an interface library, so
# dependents can name it before it is written.
function(tessaroam_module name)
  cmake_parse_arguments(M "" "" "DEPS;DIRS" ${ARGN})
  set(globs "")
  foreach(dir ${M_DIRS})
    list(APPEND globs "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE tessaroam_options)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# tessaroam_test(<name> DIR <folder under tests/> DEPS <targets...>)
#
# One GoogleTest program per tested folder; `tests` builds them all, ctest runs them.
function(tessaroam_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${T_DIR}/*.cpp")
  if(NOT sources)
    return()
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
