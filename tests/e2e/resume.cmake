# A level in play survives a kill: played, killed with SIGKILL, continued
# from the level list at the next start with its board and clock, finished,
# and counted in the statistics. Screenshots land in the build folder.
add_test(NAME e2e_resume_after_kill
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/support/resume_runs.sh $<TARGET_FILE:mahjong>
    $<TARGET_FILE:mahjong-tools> ${CMAKE_CURRENT_LIST_DIR}
    ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/resume/data)
set_tests_properties(e2e_resume_after_kill PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(e2e_resume_after_kill PROPERTIES FIXTURES_SETUP resume_played)
add_test(NAME e2e_tools_progress_show_statistics_json
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong-tools>
    "-DARGS=progress;show;--json;--data-dir;${CMAKE_CURRENT_BINARY_DIR}/e2e-data/resume/data"
    -P ${CMAKE_CURRENT_LIST_DIR}/support/expect_json.cmake
    statistics.state=ok statistics.overall.played=1 statistics.overall.won=1
    statistics.overall.longestStreak=1 statistics.levels.0.mapId=5000
    statistics.levels.0.played=1)
set_tests_properties(e2e_tools_progress_show_statistics_json PROPERTIES
  FIXTURES_REQUIRED resume_played)
