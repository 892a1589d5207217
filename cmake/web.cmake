# The browser build (Emscripten): the same engine, game and app sources as the
# desktop, with the browser's back ends in place of SQLite, GLFW and EGL.
#
# Nothing is downloaded: fmt (header-only), nlohmann/json, GLM and stb come
# from the host's /usr/include, searched after Emscripten's own system headers
# so that none of the host's C library can shadow the browser's. GL ES is
# WebGL, OpenAL is Emscripten's Web Audio one. There are no threads (a plain
# server sends no cross-origin isolation headers, so no SharedArrayBuffer):
# CHROMA_SINGLE_THREAD makes the engine run its workers' jobs on the main
# thread.
#
# The page lands in ${CMAKE_BINARY_DIR}/site: index.html and its files from
# web/, the game's chromaroll.js/.wasm/.data, the icons, the manifest and a
# service worker that lists every file with a hash of the build.

find_program(CHROMA_PYTHON python3 REQUIRED)

add_library(chroma_warnings INTERFACE)
target_compile_options(chroma_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(CHROMA_WARNINGS_AS_ERRORS)
  target_compile_options(chroma_warnings INTERFACE -Werror)
endif()

# The game throws engine::Error for programming errors and catches it in a few
# places; Emscripten only catches with exceptions on, at compile and link time.
add_compile_options(-fexceptions -idirafter /usr/include)
# Stand-ins for two headers the browser toolchain lacks (see each file).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)
# This clang finds the coroutine machinery through that header and says, on
# every coroutine, that its next version will not: true, and not this build's concern.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
# No desktop window, no surfaceless EGL, no SQLite: the _web.cpp files stand in.
list(FILTER ENGINE_SOURCES EXCLUDE REGEX ".*_(gl|glfw)\\.cpp$")
list(FILTER ENGINE_SOURCES EXCLUDE REGEX ".*/sqlite_store_backend[^/]*\\.cpp$")
add_library(chroma_engine STATIC ${ENGINE_SOURCES})
target_include_directories(chroma_engine PUBLIC src)
target_link_libraries(chroma_engine PRIVATE chroma_warnings)
target_compile_definitions(chroma_engine PUBLIC GLM_FORCE_SILENT_WARNINGS FMT_HEADER_ONLY
  CHROMA_SINGLE_THREAD=1 CHROMA_HAVE_OPENAL=1 CHROMA_HAVE_DEVICE=1
  # The data folder is packed into the page's file system at /data.
  CHROMA_DATA_DIR="/data")

file(GLOB_RECURSE DEVICE_SOURCES CONFIGURE_DEPENDS src/engine/*_gl.cpp)
list(FILTER DEVICE_SOURCES EXCLUDE REGEX ".*/gl_offscreen_context_gl\\.cpp$")
add_library(chroma_device STATIC ${DEVICE_SOURCES})
target_link_libraries(chroma_device PUBLIC chroma_engine PRIVATE chroma_warnings)
target_compile_definitions(chroma_device PRIVATE CHROMA_FONT_DIR="/data/fonts")
# The renderer's shaders, embedded as on the desktop (cmake/embed_shaders.cmake).
chroma_embed_shaders(chroma_device engine::shaders engine/render/shaders)

set(CHROMA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(CHROMA_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# Called by the top level for the app target: the web entry instead of main.cpp.
function(chroma_web_app)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
  # The page has no command line (its options come from the address).
  list(FILTER sources EXCLUDE REGEX ".*/(main|command_line)\\.cpp$")
  add_executable(chromaroll ${sources})
  target_link_libraries(chromaroll PRIVATE chroma_game chroma_device chroma_engine chroma_warnings)
  set_target_properties(chromaroll PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CHROMA_SITE_DIR})
  # The data the page packs: the game's data and the UI font, staged in the build.
  set(stage ${CMAKE_BINARY_DIR}/packed)
  add_custom_target(chroma_data ALL
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${stage}/data
    COMMAND ${CMAKE_COMMAND} -E copy ${CHROMA_FONT_SOURCE} ${stage}/data/fonts/DejaVuSans-Bold.ttf
    COMMENT "Staging the game's data for the page")
  add_dependencies(chromaroll chroma_data)
  target_link_options(chromaroll PRIVATE
    -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1 -lopenal
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=ccall -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    "SHELL:--preload-file ${stage}/data@/data")
  # The page around the game: copied from web/, icons drawn, manifest and
  # service worker written with the build's file list and hash.
  add_custom_command(TARGET chromaroll POST_BUILD
    COMMAND ${CHROMA_PYTHON} ${CMAKE_SOURCE_DIR}/web/make_site.py
      --source ${CMAKE_SOURCE_DIR}/web --site ${CHROMA_SITE_DIR}
    COMMENT "Writing the page, its icons, manifest and service worker")
endfunction()
