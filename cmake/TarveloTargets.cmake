# Shared target helpers: warnings and floating-point rules set once for every target.

function(tarvelo_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off)
  if(TARVELO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tarvelo_add_library(<name> DIR <folder> [QT <Qt components>] [LIBS <libs>])
# Builds a static library from every .cpp/.c file of <folder> (not recursive). A folder without
# sources yet gives an interface library, so later work only adds files. Headers are included
# by their path from the repository root ("core/model/helpers.h").
function(tarvelo_add_library name)
  cmake_parse_arguments(ARG "" "DIR" "QT;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.c)
  set(qt_libs)
  foreach(component IN LISTS ARG_QT)
    list(APPEND qt_libs Qt6::${component})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    tarvelo_target_options(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${qt_libs} ${ARG_LIBS})
    if(ARG_QT)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${qt_libs} ${ARG_LIBS})
  endif()
endfunction()

# tarvelo_add_test_suite(<name> DIR <folder> LIBS <libs> [GUI])
# One GoogleTest executable from every .cpp of <folder>. GUI suites get a main that creates a
# QApplication on the offscreen platform.
function(tarvelo_add_test_suite name)
  cmake_parse_arguments(ARG "GUI" "DIR" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  tarvelo_target_options(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} tests_support_gui GTest::gtest GTest::gmock
                                          Qt6::Test)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} tests_support GTest::gtest_main GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE
    TARVELO_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TARVELO_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()

# tarvelo_add_benchmarks(DIR <folder> LIBS <libs>)
# One Google Benchmark executable per .cpp of <folder>, named bench_<file>.
function(tarvelo_add_benchmarks)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(stem ${source} NAME_WE)
    add_executable(bench_${stem} ${source})
    tarvelo_target_options(bench_${stem})
    target_include_directories(bench_${stem} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(bench_${stem} PRIVATE ${ARG_LIBS} benchmark::benchmark
                                                benchmark::benchmark_main)
    target_compile_definitions(bench_${stem} PRIVATE
      TARVELO_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
      TARVELO_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  endforeach()
endfunction()
