# mahjong-tools winrate and progress show, and their answer to bad input:
# exit 2 with one line on stderr.
set(ai_layouts ${CMAKE_SOURCE_DIR}/assets/layouts)
set(ai_data ${CMAKE_CURRENT_LIST_DIR}/../data/ai)

add_test(NAME e2e_tools_winrate_json
  COMMAND mahjong-tools winrate 5000 --games 30 --threads 2 --seed 3 --json
    --data-dir ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/winrate_json)
set_tests_properties(e2e_tools_winrate_json PROPERTIES PASS_REGULAR_EXPRESSION
  "^{\"games\":30,\"wins\":[0-9]+,\"losses\":[0-9]+,\"winPercent\":[0-9.]+,\"losePercent\":[0-9.]+,\"strategy\":\"random\",\"seed\":3}\n$")

add_test(NAME e2e_tools_winrate_layout
  COMMAND mahjong-tools winrate ${ai_layouts}/map_5001.json --games 10 --strategy highest
    --data-dir ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/winrate_layout)
set_tests_properties(e2e_tools_winrate_layout PROPERTIES PASS_REGULAR_EXPRESSION
  "^games   10\nwins    [0-9]+ \\([0-9.]+%\\)\nlosses  [0-9]+ \\([0-9.]+%\\)\nstrategy highest, seed 1\n$")

set(ai_bad_input
  "winrate|no_level"
  "winrate|missing_file|${ai_data}/no_such_layout.json"
  "winrate|not_a_layout|${ai_data}/playerData"
  "winrate|odd_layout|${ai_data}/layout_odd.json"
  "winrate|unknown_level|6000"
  "winrate|bad_strategy|5000|--strategy|best"
  "winrate|no_games|5000|--games|0"
  "winrate|no_threads|5000|--threads|0"
  "winrate|bad_seed|5000|--seed|x"
  "progress|no_action"
  "progress|unknown_action|erase"
  "progress|missing_folder|show|--data-dir|${ai_data}/no_such_folder")
add_tool_usage_error_tests(${ai_bad_input})

# A copy of a player file in a folder of the build: show reads it, changes nothing.
set(ai_progress_dir ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/progress)
configure_file(${ai_data}/playerData ${ai_progress_dir}/playerData COPYONLY)
add_test(NAME e2e_tools_progress_show
  COMMAND mahjong-tools progress show --data-dir ${ai_progress_dir})
set_tests_properties(e2e_tools_progress_show PROPERTIES PASS_REGULAR_EXPRESSION
  "music 2 \\(on\\), sound effects off, tile set 4, background 1\n.*chapter 1 +last level 5001.*level 5000 +best   90.50 s  stars 3\n.*level 5001 +no time yet +stars 0\n.*PLAY_NEXT_MAP +\\(not set: -2\\)")

# A kept file the game could not have written: show says why on stderr and
# exits 1, reading only.
set(ai_bad_kept_files
  "prefs_folder|prefs.json|folder|cannot be read: it is a folder"
  "player_folder|playerData|folder|cannot be read: it is a folder"
  "prefs_truncated|prefs.json|{\"ints\":{|is not a valid preference file: ."
  "statistics_truncated|statistics.json|{\"overall\":{|is not a valid statistics file: .")
foreach(entry IN LISTS ai_bad_kept_files)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 content)
  list(GET parts 3 why)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/progress_${name})
  file(REMOVE_RECURSE ${dir})
  if(content STREQUAL "folder")
    file(MAKE_DIRECTORY ${dir}/${file})
  else()
    file(WRITE ${dir}/${file} "${content}")
  endif()
  add_test(NAME e2e_tools_progress_show_${name}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong-tools> -DWANT=1
      "-DMATCH=^mahjong-tools progress: [^\n]*${file} ${why}[^\n]*\n$"
      -P ${CMAKE_CURRENT_LIST_DIR}/support/expect_exit.cmake progress show --data-dir ${dir})
endforeach()
