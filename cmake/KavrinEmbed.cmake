# kavrin_embed(<target> FUNCTION <name> FILES <file>...)
# Embeds files into <target> as a resource table returned by the C++ function
# `const rtl::TResourceTable& <name>()`. A resource is named by its file name without extension.
set(KAVRIN_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedScript.cmake)
function(kavrin_embed target)
  cmake_parse_arguments(E "" "FUNCTION" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${E_FUNCTION}.embed.cpp)
  set(abs)
  foreach(f IN LISTS E_FILES)
    get_filename_component(a ${f} ABSOLUTE)
    list(APPEND abs ${a})
  endforeach()
  string(REPLACE ";" "|" joined "${abs}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DFUNCTION=${E_FUNCTION} "-DFILES=${joined}" -P ${KAVRIN_EMBED_SCRIPT}
    DEPENDS ${abs} ${KAVRIN_EMBED_SCRIPT}
    COMMENT "Embedding resources for ${E_FUNCTION}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
