# Fuzz targets of the parsers: tests/fuzz/<Name>Fuzz.cpp, seeds in tests/fuzz/corpus/<target>/.
#
# VELMORA_FUZZ=ON (the `fuzz` preset, clang with -fsanitize=fuzzer-no-link,address,undefined on
# everything): one libFuzzer program per target in <build>/fuzz/fuzz_<target>, all built by the
# target `velmora_fuzz`. Otherwise, with the tests on: the same sources linked to a small replay
# driver, and one CTest test per target that runs it over the seed corpus (and any findings kept
# there), so the targets keep building and every seed stays clean under the asan preset too.

option(VELMORA_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

set(VELMORA_FUZZ_DIR ${PROJECT_SOURCE_DIR}/tests/fuzz)
set(VELMORA_FUZZ_ROWS GlobalConfig MapConfig VehicleConfig VehiclePartConfig VehicleBreakPartConfig)

if(VELMORA_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VELMORA_FUZZ needs clang (use `cmake --preset fuzz`)")
endif()

if(VELMORA_FUZZ)
  add_custom_target(velmora_fuzz)
  # clang 14 cannot assemble the function-type check's prologue data together with the coverage
  # tables in some inline functions ("Cannot represent a difference across sections"); that one
  # check of -fsanitize=undefined is left out of the fuzz build (gcc, which builds the asan preset,
  # has no such check either).
  target_compile_options(velmora_options INTERFACE -fno-sanitize=function)
endif()

# velmora_fuzz_target(<target> <source> [definitions...])
function(velmora_fuzz_target target source)
  if(VELMORA_FUZZ)
    set(exe fuzz_${target})
    add_executable(${exe} ${VELMORA_FUZZ_DIR}/${source})
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(velmora_fuzz ${exe})
  elseif(VELMORA_BUILD_TESTS)
    set(exe fuzz_replay_${target})
    add_executable(${exe} ${VELMORA_FUZZ_DIR}/${source} ${VELMORA_FUZZ_DIR}/ReplayMain.cpp)
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_test(NAME fuzz_replay.${target} COMMAND ${exe} ${VELMORA_FUZZ_DIR}/corpus/${target})
    set_tests_properties(fuzz_replay.${target} PROPERTIES TIMEOUT 300)
  else()
    return()
  endif()
  target_include_directories(${exe} PRIVATE ${VELMORA_FUZZ_DIR})
  target_compile_definitions(${exe} PRIVATE ${ARGN})
  target_link_libraries(${exe} PRIVATE velmora_game)
endfunction()

foreach(row IN LISTS VELMORA_FUZZ_ROWS)
  velmora_fuzz_target(table_text_${row} DataTableFuzz.cpp
    VELMORA_FUZZ_ROW=Velmora::DR${row} VELMORA_FUZZ_ROW_HEADER="game/data/DR${row}.h" VELMORA_FUZZ_BINARY=0)
  velmora_fuzz_target(table_bytes_${row} DataTableFuzz.cpp
    VELMORA_FUZZ_ROW=Velmora::DR${row} VELMORA_FUZZ_ROW_HEADER="game/data/DR${row}.h" VELMORA_FUZZ_BINARY=1)
endforeach()
velmora_fuzz_target(cell_parsers CellParsersFuzz.cpp)
velmora_fuzz_target(stored_object StoredObjectFuzz.cpp)
velmora_fuzz_target(settings_db SettingsDatabaseFuzz.cpp)
velmora_fuzz_target(build_info BuildInfoFuzz.cpp)
velmora_fuzz_target(version_info VersionInfoFuzz.cpp)
velmora_fuzz_target(build_config BuildConfigFuzz.cpp)
velmora_fuzz_target(localization LocalizationFuzz.cpp)
velmora_fuzz_target(ad_info AdInfoFuzz.cpp)
velmora_fuzz_target(version_list VersionListFuzz.cpp)
velmora_fuzz_target(remote_config RemoteConfigFuzz.cpp)
