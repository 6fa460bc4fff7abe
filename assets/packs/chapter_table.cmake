# read_chapter_table(FILE PREFIX): the chapter table FILE read as the game
# reads it: names on the first line (empty cells dropped), then one map id
# per column and line; cells are trimmed, cells that are not whole numbers
# and surplus columns are skipped, two columns of one name feed one chapter
# and a name without maps is no chapter. Sets, in the caller's scope,
# PREFIX_NAMES (the chapters, in order) and PREFIX_MAPS_<MD5 of the name>
# (its map ids, in order). A name that cannot name a content pack or folder
# stops the build here. Used at configure time (assets/packs.cmake) and by
# stage.cmake, so both see the same chapters.
function(read_chapter_table file prefix)
  file(READ ${file} table)
  if(table MATCHES ";")
    message(FATAL_ERROR "${file}: a \";\" cannot be part of a chapter name or a map id")
  endif()
  string(REPLACE "\r" "" table "${table}")
  string(REPLACE "\n" ";" lines "${table}")
  set(names)
  set(first TRUE)
  foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" cells "${line}")
    set(col 0)
    foreach(cell IN LISTS cells)
      string(STRIP "${cell}" cell)
      if(first)
        if(NOT cell STREQUAL "")
          list(APPEND names "${cell}")
        endif()
      else()
        list(LENGTH names count)
        if(col LESS count AND cell MATCHES "^[0-9]+$")
          list(GET names ${col} name)
          string(REGEX REPLACE "^0+([0-9])" "\\1" cell "${cell}")
          string(MD5 key "${name}")  # a variable name for any chapter name
          list(APPEND maps_${key} ${cell})
        endif()
      endif()
      math(EXPR col "${col} + 1")
    endforeach()
    set(first FALSE)
  endforeach()

  list(REMOVE_DUPLICATES names)
  set(chapters)
  foreach(name IN LISTS names)
    string(MD5 key "${name}")
    if(NOT DEFINED maps_${key})
      continue()
    endif()
    if(NOT name MATCHES "^[A-Za-z0-9_.-]+$" OR name MATCHES "^\\.\\.?$")
      message(FATAL_ERROR "${file}: chapter \"${name}\" cannot name a content pack "
                          "(letters, digits, \"_\", \"-\" and \".\" only)")
    endif()
    list(APPEND chapters "${name}")
    set(${prefix}_MAPS_${key} ${maps_${key}} PARENT_SCOPE)
  endforeach()
  set(${prefix}_NAMES ${chapters} PARENT_SCOPE)
endfunction()
