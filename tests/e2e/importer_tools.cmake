# mahjong-tools import on our grid fixtures, the imported layout played by
# deal, a grid that is not one skipped with exit 1, and resort over the
# imported folder; bad arguments are one line and exit 2.
set(import_data ${CMAKE_CURRENT_LIST_DIR}/../data/importers)
set(import_out ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/import)

add_test(NAME e2e_tools_import_fixtures
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong-tools>
    "-DARGS=import;${import_data}/two_layers.grid;${import_data}/truncated.grid;${import_data}/edge_wrap.grid;--out;${import_out};--first-id;700;--json"
    -P ${CMAKE_CURRENT_LIST_DIR}/support/expect_json.cmake
    layouts.0.mapId=700 layouts.0.tiles=10 layouts.0.layers=2 layouts.0.warnings=[]
    layouts.1.mapId=701 layouts.1.tiles=9
    "layouts.1.warnings=[\"9tiles:alevelneedsanevencount\"]"
    layouts.2.mapId=702 layouts.2.tiles=1 skipped=[])
set_tests_properties(e2e_tools_import_fixtures PROPERTIES FIXTURES_SETUP imported_layouts)

add_test(NAME e2e_tools_import_then_deal
  COMMAND mahjong-tools deal ${import_out}/map_700.json --seed 3)
set_tests_properties(e2e_tools_import_then_deal PROPERTIES FIXTURES_REQUIRED imported_layouts
  PASS_REGULAR_EXPRESSION "\n9\t5\t1\t1\t[0-9]+\t[0-9]+\ttrue\n")

add_test(NAME e2e_tools_import_skips_a_bad_grid
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong-tools> -DWANT=1
    "-DMATCH=short_header.grid: the header is shorter than 5 characters; skipped"
    -P ${CMAKE_CURRENT_LIST_DIR}/support/expect_exit.cmake
    import ${import_data}/short_header.grid ${import_data}/edge_wrap.grid --out ${import_out}/bad)

# A folder holding a layout no level can be played on changes nothing.
add_test(NAME e2e_tools_resort_refuses_unplayable
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong-tools> -DWANT=1
    "-DMATCH=map_701.json' has 9 tiles.*nothing written"
    -P ${CMAKE_CURRENT_LIST_DIR}/support/expect_exit.cmake resort ${import_out})
set_tests_properties(e2e_tools_resort_refuses_unplayable PROPERTIES
  FIXTURES_REQUIRED imported_layouts DEPENDS e2e_tools_import_then_deal)

# The shipped chapters, re-sorted in a copy of their layouts.
add_test(NAME e2e_tools_resort_copy
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/layouts ${import_out}/shipped)
set_tests_properties(e2e_tools_resort_copy PROPERTIES FIXTURES_SETUP resort_copy)
add_test(NAME e2e_tools_resort_chapters
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong-tools>
    "-DARGS=resort;${import_out}/shipped;--chapters;${CMAKE_SOURCE_DIR}/assets/groupconfig.tsv;--json"
    -P ${CMAKE_CURRENT_LIST_DIR}/support/expect_json.cmake
    chapters.0.name=Sunrise
    chapters.0.places=[5000,5001,5002,5003,5004,5005,5006,5007,5008,5009,5010,5011,5012,5013,5014,5015,5016,5017,5018,5019,5020,5021,5022,5023,5024,5025,5026]
    chapters.0.widths=[6,8,8,8,8,8,8,10,10,10,10,10,10,10,14,14,14,14,14,14,14,14,14,16,16,18,20]
    chapters.9.name=Waterfall)
set_tests_properties(e2e_tools_resort_chapters PROPERTIES FIXTURES_REQUIRED resort_copy)

set(import_bad_input
  "import|no_files|--out|${import_out}"
  "import|no_out|${import_data}/edge_wrap.grid"
  "import|bad_first_id|${import_data}/edge_wrap.grid|--out|${import_out}|--first-id|-1"
  "import|bad_empty|${import_data}/edge_wrap.grid|--out|${import_out}|--empty|ab"
  "resort|no_folder"
  "resort|missing_folder|${import_out}/none"
  "resort|table_with_two_folders|${import_out}|${import_out}|--chapters|${CMAKE_SOURCE_DIR}/assets/groupconfig.tsv")
add_tool_usage_error_tests(${import_bad_input})
