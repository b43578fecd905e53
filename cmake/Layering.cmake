# The libraries' include roots are what keeps the layering: a source that
# includes a header of a library its own library has not named must not
# compile. Each case compiles one line, `#include "<header>"`, with exactly
# the include path a source of <library> gets, as an object target outside
# `all`; its test builds it. Forbidden edges pass when the compiler cannot
# find the header; allowed edges (so the cases cannot pass for a wrong
# reason, such as a broken probe) pass when it builds.

# library|header: a source of that library must not see that header.
set(VEYRANT_FORBIDDEN_INCLUDES
  "game_view|scene/BaseLayer.h"
  "game_view|effect/MusicManager.h"
  "game_view|data/LanguageService.h"
  "game_util|view/RvLabel.h"
  "game_data|view/RvLabel.h"
  "game_effect|platform/PlatformUtil.h"
  "game_platform|scene/games/GameData.h"
  "game_scene|boot/GameBoot.h"
  "game_scene|devtools/RunSetup.h"
  "game_boot|devtools/Tour.h"
  "game_scene|engine/runtime/SdlInput.h"
  "engine_ui|engine/audio/AudioEngine.h")
# library|header: allowed, and must build.
set(VEYRANT_ALLOWED_INCLUDES
  "game_view|view/RvLabel.h"
  "game_scene|view/RvLabel.h"
  "game_devtools|scene/games/GameLayerBase.h"
  "game_boot|engine/runtime/Application.h"
  "engine_ui|engine/core/Node.h")

# The run's rules know the engine's base and nothing else.
list(APPEND VEYRANT_FORBIDDEN_INCLUDES "game_run|engine/core/Node.h" "game_run|data/UserData.h")
list(APPEND VEYRANT_ALLOWED_INCLUDES "game_run|engine/base/Log.h")

set(VEYRANT_LAYERING_DIR ${CMAKE_BINARY_DIR}/layering)
function(veyrant_include_case kind entry)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 lib)
  list(GET parts 1 header)
  # The header must be there: a case about a missing file proves nothing.
  if(header MATCHES "^engine/")
    set(file ${CMAKE_SOURCE_DIR}/${header})
  else()
    set(file ${CMAKE_SOURCE_DIR}/Classes/${header})
  endif()
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "include case ${entry}: ${file} does not exist")
  endif()
  string(MAKE_C_IDENTIFIER "${kind}_${lib}_${header}" id)
  set(src ${VEYRANT_LAYERING_DIR}/${id}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${header}\"\n")
  set(target layering_${id})
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${src})
  # The library's own include path, without linking to it: building the case
  # builds nothing else, so the cases may run beside other builds.
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${lib},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${lib},COMPILE_DEFINITIONS>)
  set(test layering.${kind}.${lib}.${header})
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${target})
  # One build at a time in the build folder.
  set_tests_properties(${test} PROPERTIES RESOURCE_LOCK layering_build)
  if(kind STREQUAL "forbidden")
    string(REPLACE "." "\\." pattern "${header}")
    set_tests_properties(${test} PROPERTIES PASS_REGULAR_EXPRESSION "${pattern}: No such file or directory")
  endif()
endfunction()

foreach(entry ${VEYRANT_FORBIDDEN_INCLUDES})
  veyrant_include_case(forbidden "${entry}")
endforeach()
foreach(entry ${VEYRANT_ALLOWED_INCLUDES})
  veyrant_include_case(allowed "${entry}")
endforeach()
