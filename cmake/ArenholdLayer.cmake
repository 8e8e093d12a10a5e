# One library per layer: every .cpp below the layer's folder except the tests goes into the library;
# every *_test.cpp goes into the layer's single test executable, registered with CTest.
function(arenhold_layer target)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(lib_sources)
  set(test_sources)
  foreach(src IN LISTS all_sources)
    if(src MATCHES "_test\\.cpp$" OR src MATCHES "/testing/")
      list(APPEND test_sources ${src})
    else()
      list(APPEND lib_sources ${src})
    endif()
  endforeach()
  add_library(${target} STATIC ${lib_sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS})
  target_compile_definitions(${target} PUBLIC
    ARENHOLD_VERSION="${PROJECT_VERSION}"
    ARENHOLD_SOURCE_CONTENT_DIR="${ARENHOLD_SOURCE_CONTENT_DIR}"
    ARENHOLD_BUILD_DIR="${ARENHOLD_BUILD_DIR}"
    ARENHOLD_CONTENT_FROM_BINARY="${ARENHOLD_CONTENT_FROM_BINARY}")

  if(test_sources)
    add_executable(${target}_tests ${test_sources})
    target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gmock GTest::gtest_main)
    include(GoogleTest)
    gtest_discover_tests(${target}_tests DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "ARENHOLD_TEST_BINARY_DIR=${CMAKE_CURRENT_BINARY_DIR}")
  endif()
endfunction()
