# The browser build's libraries: static archives in VEYRANT_WEB_PREFIX (made
# by tools/web/deps.sh), under the imported target names the desktop build
# gets from pkg-config, so the module graph stays the same.
if(NOT VEYRANT_WEB_PREFIX OR NOT EXISTS ${VEYRANT_WEB_PREFIX}/.complete)
  message(FATAL_ERROR "VEYRANT_WEB_PREFIX must name the prefix tools/web/deps.sh built")
endif()
if(NOT VEYRANT_WEB_RES OR NOT EXISTS ${VEYRANT_WEB_RES}/res/language.xml)
  message(FATAL_ERROR "VEYRANT_WEB_RES must name a native build folder holding the generated res/ and fonts/")
endif()
set(P ${VEYRANT_WEB_PREFIX})

function(web_library target)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${L_LIBS})
    if(NOT EXISTS ${P}/lib/lib${l}.a)
      message(FATAL_ERROR "${P}/lib/lib${l}.a is missing; run tools/web/deps.sh again")
    endif()
    list(APPEND libs ${P}/lib/lib${l}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${P}/include;${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_COMPILE_OPTIONS "${L_OPTIONS}")
endfunction()

web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES ${P}/include/SDL2)
web_library(PkgConfig::SDL2_IMAGE LIBS SDL2_image png16 z INCLUDES ${P}/include/SDL2)
web_library(PkgConfig::SDL2_TTF LIBS SDL2_ttf harfbuzz freetype png16 z INCLUDES ${P}/include/SDL2)
# WebGL through emscripten's own GLES headers; no fontconfig, no libcurl
# (the browser's fetch), no threads without cross-origin isolation.
web_library(PkgConfig::GLES)
web_library(PkgConfig::FONTS)
web_library(PkgConfig::CURL)
web_library(PkgConfig::FFMPEG LIBS avformat avcodec swresample avutil)
web_library(PkgConfig::XML LIBS tinyxml2)
web_library(PkgConfig::JSON LIBS jsoncpp OPTIONS -fexceptions)
web_library(PkgConfig::SQLITE LIBS sqlite3)
web_library(box2d::box2d LIBS box2d)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# JsonCpp reports errors by exception; the engine catches them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page: veyrant.js/.wasm/.data beside the shell, manifest, icons and the
# service worker, all in the build folder.
function(veyrant_web_page target)
  set(src ${CMAKE_SOURCE_DIR}/web)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=FS -sEXIT_RUNTIME=0
    # What the page calls; named here, or nothing pulls their objects out of the archives.
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_veyrant_http_done,_veyrant_device_motion,_veyrant_back_key
    "--js-library=${src}/library_veyrant.js"
    "--pre-js=${src}/pre.js"
    "--preload-file=${VEYRANT_WEB_RES}/res@/app/res"
    "--preload-file=${VEYRANT_WEB_RES}/fonts@/app/fonts")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME veyrant SUFFIX ".js"
    LINK_DEPENDS "${src}/library_veyrant.js;${src}/pre.js")
  # The page's static files, the service worker with this build's files in its
  # cache name, so a new build replaces the old cache.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSRC=${src} -DOUT=${CMAKE_BINARY_DIR} -DRES=${VEYRANT_WEB_RES}
            -P ${src}/stage.cmake
    VERBATIM)
endfunction()
