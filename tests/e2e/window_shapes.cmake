# The largest level played to its end in landscape windows: the HUD sits
# beside the board, so every tap lands on a tile (it used to land on the
# bottom bar's buttons, and the play never ended). Screenshots of the start
# and the end go to the build folder.
add_script_run(landscape_720 1 SIZE 1280x720 ARGS --level 5269)
add_script_run(landscape_1080 1 SIZE 1920x1080 ARGS --level 5269)
# A few moves with the keys, the focus ring and the help card.
add_script_run(keys 1 SIZE 1280x720 ARGS --level 5001)
# mahjong --help lists the options and exits 0.
add_test(NAME e2e_mahjong_help COMMAND mahjong --help)
set_tests_properties(e2e_mahjong_help PROPERTIES
  PASS_REGULAR_EXPRESSION "^usage: mahjong .*--size WxH.*--headless.*--help")
# A window whose X server goes away: the game ends instead of hanging (it
# spun on the dead connection while tearing its window down).
add_test(NAME e2e_mahjong_x_server_gone
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/support/x_server_gone.sh $<TARGET_FILE:mahjong>
    ${CMAKE_CURRENT_BINARY_DIR}/e2e-data/x-server-gone)
set_tests_properties(e2e_mahjong_x_server_gone PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 90)
