# script_args(OUT): the arguments given after `cmake ... -P SCRIPT`, as a
# list (cmake -P hands the whole command line to the script).
function(script_args out)
  set(args)
  set(after_p OFF)
  set(take OFF)
  math(EXPR last "${CMAKE_ARGC} - 1")
  foreach(i RANGE 0 ${last})
    if(take)
      list(APPEND args "${CMAKE_ARGV${i}}")
    elseif(after_p)
      set(take ON)  # this one is the script itself
    elseif(CMAKE_ARGV${i} STREQUAL "-P")
      set(after_p ON)
    endif()
  endforeach()
  set(${out} "${args}" PARENT_SCOPE)
endfunction()
