# The layer check:
#   cmake -DMANIFEST=<manifest>[;<more>...] -P cmake/checklayers.cmake
# reads the libraries that cmake/layers.cmake wrote (each further file may add some)
# and stops with every fault it finds:
#   - a logic library that links Qt Widgets, Qt Gui or Qt Print Support, or a print
#     or windows library, directly or through what it links;
#   - a file of a logic library that includes <QtGui/...>, <QtWidgets/...> or
#     <QtPrintSupport/...> (<QWidget> alone is out of its include path);
#   - a library that links itself through what it links (a cycle);
#   - a file of a library that includes a header of another library it does not
#     link (a logic file including a window's header, a window of one folder
#     including another folder's window without linking it).
cmake_minimum_required(VERSION 3.21)
foreach(m IN LISTS MANIFEST)
  include(${m})
endforeach()

# The library each file belongs to, by its path from the source folder.
foreach(lib IN LISTS VARLUNE_LIBRARIES)
  foreach(f IN LISTS ${lib}_SOURCES)
    file(RELATIVE_PATH rel ${VARLUNE_SOURCE_DIR} ${f})
    set(owner_${rel} ${lib})
  endforeach()
endforeach()

set(faults)
foreach(lib IN LISTS VARLUNE_LIBRARIES)
  if(lib IN_LIST ${lib}_LINKS)
    set(ours)
    foreach(item IN LISTS ${lib}_LINKS)
      if(DEFINED ${item}_LAYER AND NOT item STREQUAL lib)
        list(APPEND ours ${item})
      endif()
    endforeach()
    list(JOIN ours ", " ours)
    list(APPEND faults "${lib} links itself through what it links (${ours})")
  endif()
  if(${lib}_LAYER STREQUAL "logic")
    foreach(item IN LISTS ${lib}_LINKS)
      if(item MATCHES "^Qt[0-9]*::(Gui|Widgets|PrintSupport)(Private)?$")
        list(APPEND faults "${lib} is a logic library but links ${item}")
      elseif(DEFINED ${item}_LAYER AND NOT ${item}_LAYER STREQUAL "logic")
        list(APPEND faults "${lib} is a logic library but links ${item}, a ${${item}_LAYER} library")
      endif()
    endforeach()
  endif()
  foreach(f IN LISTS ${lib}_SOURCES)
    file(RELATIVE_PATH rel ${VARLUNE_SOURCE_DIR} ${f})
    if(${lib}_LAYER STREQUAL "logic")
      # <QWidget> is out of a logic library's include path already; <QtWidgets/QWidget> is not.
      file(STRINGS ${f} qt REGEX "^[ \t]*#[ \t]*include[ \t]*<Qt(Gui|Widgets|PrintSupport)/")
      foreach(line IN LISTS qt)
        string(STRIP "${line}" line)
        list(APPEND faults "${rel} (${lib}, logic) includes a header of Qt Gui, Widgets or Print Support: ${line}")
      endforeach()
    endif()
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      set(owner "${owner_${header}}")
      if(owner AND NOT owner STREQUAL lib AND NOT owner IN_LIST ${lib}_LINKS)
        list(APPEND faults "${rel} (${lib}, ${${lib}_LAYER}) includes ${header} of ${owner} (${${owner}_LAYER}), which ${lib} does not link")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layer check failed (CONTRIBUTING.md, \"Libraries\"):\n  ${text}")
endif()
