# Which of the desktop folder's sources build the window's module and which the
# SDL-free desktop library the game links. A file's own includes decide: one
# that includes a header of the window's libraries (SDL, OpenGL through epoxy,
# fontconfig, Xlib), or a header of the folder that does so itself or further
# down, belongs to the window. So a new drawing file lands in the module
# without a list to keep, whatever its name.

set(COMMANDO_WINDOW_HEADERS "SDL|epoxy/|GL/|fontconfig/|X11/")

# Splits the files after the three arguments (the folder's headers and
# sources, absolute paths) and sets `window_var` and `desktop_var` to their
# .cpp files. Headers named in quotes are looked up under `include_root` and
# beside the file that names them.
function(commando_split_desktop_sources include_root window_var desktop_var)
  set(files ${ARGN})
  set(window "")
  set(index 0)
  foreach(file IN LISTS files)
    file(STRINGS "${file}" direct REGEX "^[ \t]*#[ \t]*include[ \t]*<(${COMMANDO_WINDOW_HEADERS})")
    if(direct)
      list(APPEND window "${file}")
    endif()
    file(STRINGS "${file}" quoted REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    set(headers_${index} "")
    get_filename_component(beside "${file}" DIRECTORY)
    foreach(line IN LISTS quoted)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" name "${line}")
      foreach(candidate "${include_root}/${name}" "${beside}/${name}")
        get_filename_component(candidate "${candidate}" ABSOLUTE)
        if(candidate IN_LIST files)
          list(APPEND headers_${index} "${candidate}")
        endif()
      endforeach()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()

  # A file that includes one of the window's files is one of them, until no more join.
  set(joined TRUE)
  while(joined)
    set(joined FALSE)
    set(index 0)
    foreach(file IN LISTS files)
      if(NOT file IN_LIST window)
        foreach(header IN LISTS headers_${index})
          if(header IN_LIST window)
            list(APPEND window "${file}")
            set(joined TRUE)
            break()
          endif()
        endforeach()
      endif()
      math(EXPR index "${index} + 1")
    endforeach()
  endwhile()

  set(window_sources "")
  set(desktop_sources "")
  foreach(file IN LISTS files)
    if(file MATCHES "[.]cpp$")
      if(file IN_LIST window)
        list(APPEND window_sources "${file}")
      else()
        list(APPEND desktop_sources "${file}")
      endif()
    endif()
  endforeach()
  set(${window_var} "${window_sources}" PARENT_SCOPE)
  set(${desktop_var} "${desktop_sources}" PARENT_SCOPE)
endfunction()
