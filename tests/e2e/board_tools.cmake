# mahjong-tools deal and steps on the shipped layouts, and their answer to
# bad input: exit 2 with one line on stderr.
set(board_layouts ${CMAKE_SOURCE_DIR}/assets/layouts)
set(board_data ${CMAKE_CURRENT_LIST_DIR}/../data/board)

add_test(NAME e2e_tools_deal_json
  COMMAND mahjong-tools deal ${board_layouts}/map_5000.json --seed 7 --json)
set_tests_properties(e2e_tools_deal_json PROPERTIES PASS_REGULAR_EXPRESSION
  "^{\"tiles\":\\[{\"uniqueId\":0,\"x\":[0-9]+,\"y\":[0-9]+,\"layer\":[0-9]+,\"step\":[0-9]+,\"face\":[0-9]+,\"free\":(true|false)},.*\\],\"listCanMatch\":\\[[0-9]")

# With the faces given, the board is fully known: 0-1, 2-3, ... pair up.
add_test(NAME e2e_tools_deal_faces
  COMMAND mahjong-tools deal ${board_data}/layout_minimal.json --faces 4,4)
set_tests_properties(e2e_tools_deal_faces PROPERTIES PASS_REGULAR_EXPRESSION
  "uniqueId\tx\ty\tlayer\tstep\tface\tfree\n0\t0\t0\t0\t0\t4\ttrue\n1\t2\t0\t0\t0\t4\ttrue\nlistCanMatch: 0 1\n")

add_test(NAME e2e_tools_steps
  COMMAND mahjong-tools steps ${board_layouts}/map_5269.json)
set_tests_properties(e2e_tools_steps PROPERTIES PASS_REGULAR_EXPRESSION
  "tiles: 144\npeel: 35 35 28 20 12 8 4 2\nsteps: [0-9 ]+\n")

# The shipped layouts, every tenth (one run each; all 270 take some 10 s on a
# loaded machine, and the board tests read every one in-process).
add_test(NAME e2e_tools_steps_shipped_layouts
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong-tools> -DDIR=${board_layouts} -DCOUNT=270
    -DSTRIDE=10 -P ${CMAKE_CURRENT_LIST_DIR}/support/steps_every_layout.cmake)
set(board_bad_input
  "deal|missing_file|${board_data}/no_such_layout.json"
  "deal|not_a_layout|${board_data}/not_a_layout.json"
  "deal|face_count|${board_data}/layout_minimal.json|--faces|1,2,3"
  "deal|face_value|${board_data}/layout_minimal.json|--faces|1,42"
  "deal|bad_seed|${board_data}/layout_minimal.json|--seed|x"
  "deal|no_layout"
  "deal|empty_layout|${board_data}/layout_empty.json"
  "deal|no_positions|${board_data}/layout_no_positions.json"
  "deal|odd_layout|${board_data}/layout_odd.json"
  "steps|missing_file|${board_data}/no_such_layout.json"
  "steps|not_a_layout|${board_data}/not_a_layout.json"
  "steps|empty_layout|${board_data}/layout_empty.json"
  "steps|no_positions|${board_data}/layout_no_positions.json"
  "steps|odd_layout|${board_data}/layout_odd.json")
add_tool_usage_error_tests(${board_bad_input})
