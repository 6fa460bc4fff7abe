# mahjong-tools capture: the pictures of a chapter folder and of the shipped
# chapters (through their content packs), listed as JSON; bad arguments of
# capture and of the win-rate export and import are one line and exit 2.
set(capture_out ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/capture)

add_test(NAME e2e_tools_capture_chapter_folder
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong-tools>
    "-DARGS=capture;${capture_out}/folder;${CMAKE_SOURCE_DIR}/assets/layouts;--data-dir;${capture_out}/data;--json"
    -P ${CMAKE_CURRENT_LIST_DIR}/support/expect_json.cmake
    "pictures.0=${capture_out}/folder/MiniMap/layouts/5000.png"
    "pictures.269=${capture_out}/folder/MiniMap/layouts/5269.png"
    problems=[])
add_test(NAME e2e_tools_capture_shipped_chapters
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong-tools>
    "-DARGS=capture;${capture_out}/shipped;--data-dir;${capture_out}/data;--json"
    -P ${CMAKE_CURRENT_LIST_DIR}/support/expect_json.cmake
    "pictures.27=${capture_out}/shipped/MiniMap/Nightlife/5027.png" problems=[])
set_tests_properties(e2e_tools_capture_chapter_folder e2e_tools_capture_shipped_chapters
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

set(capture_bad_input
  "capture|no_out"
  "capture|missing_chapter_folder|${capture_out}/x|${capture_out}/none"
  "capture|missing_layouts|${capture_out}/x|--layouts|${capture_out}/none"
  "capture|tileset_without_pictures|${capture_out}/x|--tileset|${CMAKE_SOURCE_DIR}/assets"
  "capture|unknown_chapter|${capture_out}/x|--chapters|${CMAKE_SOURCE_DIR}/assets/groupconfig.tsv|--chapter|Nowhere"
  "capture|chapter_of_a_folder|${capture_out}/x|${CMAKE_SOURCE_DIR}/assets/layouts|--chapter|layouts"
  "export-winrates|no_base"
  "export-winrates|two_bases|${capture_out}|${capture_out}"
  "import-winrates|no_base"
  "import-winrates|unknown_option|${capture_out}|--tabel|x")
add_tool_usage_error_tests(${capture_bad_input})

# The tools scene's capture button, driven headless.
add_test(NAME e2e_capture_scene
  COMMAND mahjong --headless --size 1280x800 --seed 3 --data-dir ${capture_out}/scene-data
    --scene Tools --script ${CMAKE_CURRENT_SOURCE_DIR}/e2e/capture_scene.script)
set_tests_properties(e2e_capture_scene PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
