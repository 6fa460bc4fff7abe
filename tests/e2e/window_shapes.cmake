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
