# Builds a small desktop folder, splits it as the build does, and checks
# where each source went. Run with -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch>.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/DesktopSources.cmake)

set(root ${WORK_DIR}/src)
set(folder ${root}/platform/desktop)
file(REMOVE_RECURSE ${WORK_DIR})

# file | its text | where its source must go ("-" for a header)
set(cases
  "Direct.cpp|#include <SDL2/SDL.h>|window"
  "Draws.h|#include <epoxy/gl.h>|-"
  "Draws.cpp|#include \"platform/desktop/Draws.h\"|window"
  "Deeper.h|#include \"Draws.h\"|-"
  "Deeper.cpp|#include \"platform/desktop/Deeper.h\"|window"
  "models/Nested.cpp|#include \"platform/desktop/Deeper.h\"|window"
  "Fonts.cpp|  #  include <fontconfig/fontconfig.h>|window"
  "Plain.h|#include <vector>|-"
  "Plain.cpp|#include \"platform/desktop/Plain.h\"|desktop"
  "Remark.cpp|// unlike Direct.cpp, no #include <SDL2/SDL.h> here|desktop"
  "Engine.cpp|#include \"platform/engine/World.h\"|desktop"
)
set(files "")
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 1 text)
  file(WRITE ${folder}/${name} "${text}\n")
  list(APPEND files ${folder}/${name})
endforeach()

commando_split_desktop_sources(${root} window desktop ${files})

set(wrong "")
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 2 expected)
  set(went "-")
  if(${folder}/${name} IN_LIST window)
    set(went window)
  elseif(${folder}/${name} IN_LIST desktop)
    set(went desktop)
  endif()
  if(NOT went STREQUAL expected)
    string(APPEND wrong "\n  ${name}: went to ${went}, belongs to ${expected}")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "desktop sources split wrongly:${wrong}")
endif()
