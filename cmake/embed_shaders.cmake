# Shader sources live in files of their own (GLSL ES 1.00 bodies, .vert, .frag
# or .glsl) and are compiled into the program as text: at build time each file
# becomes a header under ${CMAKE_BINARY_DIR}/generated at the same path plus
# ".h" (src/engine/render/shaders/sky.vert -> engine/render/shaders/sky.vert.h)
# holding one string constant named after the file (kSkyVert), in the
# namespace given. Editing a shader rebuilds only what includes it.
#
#   chroma_embed_shaders(<target> <namespace> <folder under src/>)
#
# The same file runs in script mode (cmake -P) to write one header; a raw
# string literal keeps the text as written, so a driver's error line numbers
# match the file.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${SOURCE}" text)
  get_filename_component(file "${SOURCE}" NAME)
  string(REPLACE "." "_" stem "${file}")
  string(REPLACE "_" ";" parts "${stem}")
  set(name "k")
  foreach(part IN LISTS parts)
    string(SUBSTRING "${part}" 0 1 first)
    string(SUBSTRING "${part}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND name "${first}${rest}")
  endforeach()
  if(text MATCHES "\\)glsl\"")
    message(FATAL_ERROR "${SOURCE} holds the raw string's end mark )glsl\"")
  endif()
  set(header "// Made at build time from ${file}; edit that file, not this one.\n#pragma once\n\n")
  string(APPEND header "namespace ${NAMESPACE} {\n")
  string(APPEND header "inline constexpr const char ${name}[] = R\"glsl(${text})glsl\";\n")
  string(APPEND header "}  // namespace ${NAMESPACE}\n")
  file(WRITE "${OUTPUT}" "${header}")
  return()
endif()

set(CHROMA_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(chroma_embed_shaders target namespace folder)
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.vert
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.frag
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.glsl)
  set(headers)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/src ${source})
    set(header ${CMAKE_BINARY_DIR}/generated/${relative}.h)
    add_custom_command(OUTPUT ${header}
      COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DOUTPUT=${header} -DNAMESPACE=${namespace}
        -P ${CHROMA_EMBED_SCRIPT}
      DEPENDS ${source} ${CHROMA_EMBED_SCRIPT}
      COMMENT "Embedding ${relative}"
      VERBATIM)
    list(APPEND headers ${header})
  endforeach()
  target_sources(${target} PRIVATE ${headers})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
endfunction()
