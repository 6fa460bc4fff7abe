# The libraries of the browser build, as the desktop's target names, from
# the prefix that scripts/web-libs.sh filled (MAHJONG_WEB_PREFIX). The
# archives are named by full path: em++ would turn -lSDL2_mixer into its
# own port, which it cannot download here.
set(MAHJONG_WEB_PREFIX "" CACHE PATH "Prefix of the browser's libraries (scripts/web-libs.sh)")
if(NOT EXISTS "${MAHJONG_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "MAHJONG_WEB_PREFIX (${MAHJONG_WEB_PREFIX}) holds no built libraries: "
    "build through scripts/web")
endif()
set(web_lib ${MAHJONG_WEB_PREFIX}/lib)
set(web_inc ${MAHJONG_WEB_PREFIX}/include)

function(mahjong_web_library name)
  cmake_parse_arguments(ARG "" "" "ARCHIVES;INCLUDES;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(archives)
  foreach(a IN LISTS ARG_ARCHIVES)
    list(APPEND archives ${web_lib}/${a})
  endforeach()
  # BEFORE: em++ puts its own SDL 1 headers on the path, and SDL.h must be ours.
  target_include_directories(${name} SYSTEM BEFORE INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${name} INTERFACE ${archives} ${ARG_DEPS})
endfunction()

mahjong_web_library(SDL2::SDL2 ARCHIVES libSDL2.a INCLUDES ${web_inc}/SDL2 ${web_inc})
mahjong_web_library(SDL2_image::SDL2_image ARCHIVES libSDL2_image.a DEPS SDL2::SDL2)
mahjong_web_library(SDL2_ttf::SDL2_ttf ARCHIVES libSDL2_ttf.a libfreetype.a DEPS SDL2::SDL2)
mahjong_web_library(SDL2_mixer::SDL2_mixer ARCHIVES libSDL2_mixer.a DEPS SDL2::SDL2)
mahjong_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_inc})
mahjong_web_library(LibLZMA::LibLZMA ARCHIVES liblzma.a INCLUDES ${web_inc})
mahjong_web_library(PkgConfig::IMGUI ARCHIVES libimgui.a INCLUDES ${web_inc}/imgui ${web_inc}/imgui/backends)
# No threads and no session bus in the page: empty stand-ins keep the
# desktop's target lists.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::SDBUS INTERFACE IMPORTED GLOBAL)

# Exceptions are caught in our code (a parse error is a value): without
# this em++ turns every throw into an abort. WebAssembly's own exceptions,
# not emscripten's JavaScript ones: those route every call that may throw
# through a JavaScript trampoline, which made the page larger and slower.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# clang 14 finds our coroutines through <experimental/coroutine> (the only
# place libc++ 13 has them; engine/core/Coroutine.h) and says so at every one.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A task that awaits another hands over by a tail call (symmetric
# transfer), which WebAssembly has only as the tail-call feature.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
