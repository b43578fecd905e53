# Fuzzing: the targets in tests/fuzz, each a function fed outside bytes.
# test_fuzz (built like every test folder) replays the stored corpus once;
# with VEYRANT_FUZZ=ON (clang, see `make fuzz`) each target is also its own
# libFuzzer binary, fuzz_<name>, in the build folder's fuzz/.

# The command line target compiles the binary's entry file, which needs the demos.
file(GLOB VEYRANT_DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/Demos.cpp ${CMAKE_SOURCE_DIR}/app/demo_*.cpp)
set(VEYRANT_FUZZ_SUPPORT ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzTarget.cpp ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzGame.cpp)
if(TARGET test_fuzz)
  target_sources(test_fuzz PRIVATE ${VEYRANT_DEMO_SOURCES})
  target_include_directories(test_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/app)
endif()

option(VEYRANT_FUZZ "Build the libFuzzer binaries (needs clang)" OFF)
if(VEYRANT_FUZZ)
  file(GLOB VEYRANT_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*Fuzz.cpp)
  set(VEYRANT_FUZZ_TARGETS)
  foreach(src ${VEYRANT_FUZZ_SOURCES})
    file(STRINGS ${src} line REGEX "^VEYRANT_FUZZ_TARGET\\(([a-z_]+)\\)")
    string(REGEX REPLACE "^VEYRANT_FUZZ_TARGET\\(([a-z_]+)\\).*" "\\1" name "${line}")
    add_executable(fuzz_${name} ${src} ${VEYRANT_FUZZ_SUPPORT} ${VEYRANT_DEMO_SOURCES})
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/app)
    target_link_libraries(fuzz_${name} PRIVATE game game_devtools)
    target_compile_definitions(fuzz_${name} PRIVATE VEYRANT_LIBFUZZER VEYRANT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    list(APPEND VEYRANT_FUZZ_TARGETS fuzz_${name})
  endforeach()
  add_custom_target(fuzzers DEPENDS ${VEYRANT_FUZZ_TARGETS})
endif()

# The soak (make soak): the whole app in-process through the test harness.
add_executable(veyrant_soak ${CMAKE_SOURCE_DIR}/tools/hardening/soak.cpp)
target_link_libraries(veyrant_soak PRIVATE testsupport game_devtools)
set_target_properties(veyrant_soak PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
if(TARGET assets)
  add_dependencies(veyrant_soak assets)
endif()
