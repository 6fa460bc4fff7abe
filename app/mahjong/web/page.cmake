# The game as a web page: index.html, index.js, index.wasm and index.data
# (the built-in content, preloaded into the page's file system at
# /share/mahjong), beside the page's manifest and icon.
set(MAHJONG_WEB_SHARE_DIR "" CACHE PATH
  "share/mahjong of a desktop build, whose generated content the page preloads")
if(NOT EXISTS "${MAHJONG_WEB_SHARE_DIR}/Resources")
  message(FATAL_ERROR "MAHJONG_WEB_SHARE_DIR (${MAHJONG_WEB_SHARE_DIR}) holds no Resources: "
    "build through scripts/web")
endif()
set(MAHJONG_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the page is written")
set(web_dir ${CMAKE_SOURCE_DIR}/app/mahjong/web)
set_target_properties(mahjong PROPERTIES OUTPUT_NAME index SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${MAHJONG_WEB_PAGE_DIR})
target_link_options(mahjong PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  # Debian's emscripten fails to minify the page at -O1 and above.
  -sMINIFY_HTML=0
  # SDL's audio calls these from its JavaScript (read from a file: their
  # names begin with '$', which no quoting carries through CMake and ninja).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library-funcs.json
  -sFETCH=1
  # The page's script reads the persistent folder and asks the probe.
  "-sEXPORTED_RUNTIME_METHODS=[ccall,FS]"
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  # SHELL: keeps each flag with its value (CMake folds repeated flags).
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--preload-file ${MAHJONG_WEB_SHARE_DIR}/Resources@/share/mahjong/Resources"
  "SHELL:--preload-file ${MAHJONG_WEB_SHARE_DIR}/settings.json@/share/mahjong/settings.json")
set_property(TARGET mahjong APPEND PROPERTY LINK_DEPENDS
  ${web_dir}/pre.js ${web_dir}/shell.html ${MAHJONG_WEB_SHARE_DIR}/settings.json)
add_custom_command(TARGET mahjong POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_dir}/manifest.webmanifest
    ${MAHJONG_WEB_PAGE_DIR}/manifest.webmanifest
  # The intro clip beside the page, not in the preload: the page plays it
  # from the start, while the rest downloads, and the game takes it over.
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MAHJONG_WEB_SHARE_DIR}/intro.webm
    ${MAHJONG_WEB_PAGE_DIR}/intro.webm
  VERBATIM)
