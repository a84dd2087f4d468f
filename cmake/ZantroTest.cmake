# zantro_add_tests(<library>): builds <folder>/tests/*.cpp into <library>_tests and registers every test
# with CTest. Tests run with the source tree and the program folder in their environment.
function(zantro_add_tests lib)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${lib}_tests ${_srcs})
  target_link_libraries(${lib}_tests PRIVATE ${lib} ${ARGN} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${lib}_tests PRIVATE
    ZANTRO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZANTRO_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests"
    ZANTRO_PROGRAM_DIR="${ZANTRO_PROGRAM_DIR}"
    ZANTRO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${lib}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ZANTRO_PROGRAM_DIR=${ZANTRO_PROGRAM_DIR}")
endfunction()

# zantro_library(<name> <deps...>): a library from every .cpp of the folder (not tests/), public
# headers included from the repository root as "folder/header.h".
function(zantro_library name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
