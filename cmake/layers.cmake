# The layer check's configure side: every library made by varlune_library() is written
# to a manifest (its layer, its files, everything it links, directly or not), which
# cmake/checklayers.cmake reads at each build and in the test `layers`.

set(VARLUNE_LAYERS_MANIFEST ${CMAKE_BINARY_DIR}/layers-manifest.cmake)

# Everything `target` links, directly or through what it links (Qt's own targets
# included), as the names it is linked by.
function(varlune_link_closure target out)
  get_target_property(queue ${target} LINK_LIBRARIES)
  if(NOT queue)
    set(queue)
  endif()
  set(seen)
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(item ${CMAKE_MATCH_1})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
      continue()
    endif()
    # What a library of ours links, and what any target passes on to those that link it.
    set(properties INTERFACE_LINK_LIBRARIES)
    get_target_property(type ${item} TYPE)
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND properties LINK_LIBRARIES)
    endif()
    foreach(property IN LISTS properties)
      get_target_property(links ${item} ${property})
      if(links)
        list(APPEND queue ${links})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Writes the manifest and adds the target that checks it (built with everything, and
# before the program) and the test that checks it again.
function(varlune_layer_check)
  get_property(libraries GLOBAL PROPERTY VARLUNE_LIBRARIES)
  set(text "# Written by cmake/layers.cmake at each configuration.\n")
  string(APPEND text "set(VARLUNE_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")\n")
  string(APPEND text "set(VARLUNE_LIBRARIES \"${libraries}\")\n")
  set(everything)
  foreach(lib IN LISTS libraries)
    get_target_property(layer ${lib} VARLUNE_LAYER)
    get_target_property(dir ${lib} SOURCE_DIR)
    get_target_property(sources ${lib} SOURCES)
    set(files)
    foreach(f IN LISTS sources)
      if(NOT IS_ABSOLUTE ${f})
        set(f ${dir}/${f})
      endif()
      list(APPEND files ${f})
    endforeach()
    list(APPEND everything ${files})
    varlune_link_closure(${lib} links)
    string(APPEND text "set(${lib}_LAYER ${layer})\n")
    string(APPEND text "set(${lib}_SOURCES \"${files}\")\n")
    string(APPEND text "set(${lib}_LINKS \"${links}\")\n")
  endforeach()
  # Rewritten only when it changes, so that a configuration alone runs no check again.
  file(WRITE ${VARLUNE_LAYERS_MANIFEST}.new "${text}")
  file(COPY_FILE ${VARLUNE_LAYERS_MANIFEST}.new ${VARLUNE_LAYERS_MANIFEST} ONLY_IF_DIFFERENT)
  file(REMOVE ${VARLUNE_LAYERS_MANIFEST}.new)

  set(script ${PROJECT_SOURCE_DIR}/cmake/checklayers.cmake)
  set(stamp ${CMAKE_BINARY_DIR}/layers-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${VARLUNE_LAYERS_MANIFEST} -P ${script}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${script} ${VARLUNE_LAYERS_MANIFEST} ${everything}
    COMMENT "Checking the layers: no widget in logic, no include of a library not linked"
    VERBATIM)
  add_custom_target(varlune_layers ALL DEPENDS ${stamp})
  add_test(NAME layers COMMAND ${CMAKE_COMMAND} -DMANIFEST=${VARLUNE_LAYERS_MANIFEST} -P ${script})
endfunction()
