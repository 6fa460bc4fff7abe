# mahjong-tools minimap: the shipped chapters' level pictures, as the build
# captured them, in one sheet and atlas a chapter, listed as JSON; bad input
# (a chapter name that would lead out of the folders among it) is one clear
# line and exit 2.
set(minimap_out ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/minimap)
set(minimap_pictures ${CMAKE_BINARY_DIR}/packs/levelpictures/MiniMap)
add_test(NAME e2e_tools_minimap_shipped
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong-tools>
    "-DARGS=minimap;${minimap_pictures};${CMAKE_SOURCE_DIR}/assets/groupconfig.tsv;${minimap_out};--json"
    -P ${CMAKE_CURRENT_LIST_DIR}/support/expect_json.cmake
    chapters.0.name=Sunrise chapters.0.folder=sunrise chapters.0.levels=[5000,5001,5002,5003,5004,5005,5006,5007,5008,5009,5010,5011,5012,5013,5014,5015,5016,5017,5018,5019,5020,5021,5022,5023,5024,5025,5026]
    chapters.9.name=Waterfall chapters.9.folder=waterfall chapters.9.levels=[5243,5244,5245,5246,5247,5248,5249,5250,5251,5252,5253,5254,5255,5256,5257,5258,5259,5260,5261,5262,5263,5264,5265,5266,5267,5268,5269])
file(WRITE ${minimap_out}-tables/escaping.tsv "../Sunrise\n5000\n")
set(minimap_bad_input
  "minimap|no_arguments"
  "minimap|missing_pictures|${minimap_out}/none|${CMAKE_SOURCE_DIR}/assets/groupconfig.tsv|${minimap_out}"
  "minimap|missing_table|${minimap_pictures}|${minimap_out}/none.tsv|${minimap_out}"
  "minimap|escaping_chapter|${minimap_pictures}|${minimap_out}-tables/escaping.tsv|${minimap_out}"
  "minimap|unknown_chapter|${minimap_pictures}|${CMAKE_SOURCE_DIR}/assets/groupconfig.tsv|${minimap_out}|--chapter|Nowhere")
add_tool_usage_error_tests(${minimap_bad_input})
