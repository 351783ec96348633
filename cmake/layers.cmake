# The layer check's configure side: every library made by varlune_library() is written
# to a manifest (its layer, its files, everything it links, directly or not, and its
# include directories as its compiler gets them), which cmake/checklayers.cmake reads
# at each build and in the test `layers`.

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
  # Where the compiler looks after the include directories it is given.
  string(APPEND text "set(VARLUNE_SYSTEM_INCLUDES \"${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES}\")\n")
  # The headers of Qt Gui, Widgets and Print Support: their folders that Qt Core and
  # Qt Sql do not share.
  set(allowed)
  foreach(module Core Sql)
    get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
    list(APPEND allowed ${dirs})
  endforeach()
  set(refused)
  foreach(module Gui Widgets PrintSupport)
    get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir IN LISTS dirs)
      if(NOT dir IN_LIST allowed)
        file(REAL_PATH ${dir} dir)
        list(APPEND refused ${dir})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES refused)
  string(APPEND text "set(VARLUNE_REFUSED_IN_LOGIC \"${refused}\")\n")
  # Each library's include directories, its links' included, known once generated.
  set(includes ${CMAKE_BINARY_DIR}/layers-includes.cmake)
  string(APPEND text "include(\"${includes}\")\n")
  set(generated "# Written by cmake/layers.cmake at each generation.\n")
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
    string(APPEND generated "set(${lib}_INCLUDES \"$<TARGET_PROPERTY:${lib},INCLUDE_DIRECTORIES>\")\n")
  endforeach()
  # Written only when it changes, as the manifest.
  file(GENERATE OUTPUT ${includes} CONTENT "${generated}")
  # Rewritten only when it changes, so that a configuration alone runs no check again.
  file(WRITE ${VARLUNE_LAYERS_MANIFEST}.new "${text}")
  file(COPY_FILE ${VARLUNE_LAYERS_MANIFEST}.new ${VARLUNE_LAYERS_MANIFEST} ONLY_IF_DIFFERENT)
  file(REMOVE ${VARLUNE_LAYERS_MANIFEST}.new)

  set(script ${PROJECT_SOURCE_DIR}/cmake/checklayers.cmake)
  set(stamp ${CMAKE_BINARY_DIR}/layers-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${VARLUNE_LAYERS_MANIFEST} -P ${script}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${script} ${VARLUNE_LAYERS_MANIFEST} ${includes} ${everything}
    COMMENT "Checking the layers: no widget in logic, no include of a library not linked"
    VERBATIM)
  add_custom_target(varlune_layers ALL DEPENDS ${stamp})
  add_test(NAME layers COMMAND ${CMAKE_COMMAND} -DMANIFEST=${VARLUNE_LAYERS_MANIFEST} -P ${script})
endfunction()

# The link check: `target`, an executable of every object of every logic library (and
# of the LIBRARIES given) linked with Qt Core, Qt Sql and SQLite alone. A logic file
# that calls a widget, painting or printing, whatever it includes, leaves a symbol
# nothing here defines, and the link stops on it. Every object is linked, used or not
# (--whole-archive); the program itself is never run.
function(varlune_logic_link target)
  cmake_parse_arguments(K "EXCLUDE_FROM_ALL" "" "LIBRARIES" ${ARGN})
  get_property(libraries GLOBAL PROPERTY VARLUNE_LIBRARIES)
  set(linked ${K_LIBRARIES})
  foreach(lib IN LISTS libraries)
    get_target_property(layer ${lib} VARLUNE_LAYER)
    if(layer STREQUAL "logic")
      list(APPEND linked ${lib})
    endif()
  endforeach()
  set(archives)
  foreach(lib IN LISTS linked)
    list(APPEND archives $<TARGET_FILE:${lib}>)
  endforeach()
  set(exclude)
  if(K_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  add_executable(${target} ${exclude} ${PROJECT_SOURCE_DIR}/cmake/logiclink.cpp)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF LINK_DEPENDS "${archives}")
  add_dependencies(${target} ${linked})
  # The archives by path, not as targets: what they link would bring its own libraries.
  target_link_options(${target} PRIVATE LINKER:--whole-archive ${archives} LINKER:--no-whole-archive)
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Sql PkgConfig::SQLITE3)
endfunction()
