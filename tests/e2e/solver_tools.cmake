# mahjong-tools solve: its output on small hand-made boards, the share of
# random turtle deals no order clears, level deals, and its answer to bad
# input (exit 2 with one line on stderr).
set(solver_data ${CMAKE_CURRENT_LIST_DIR}/../data/solver)
set(solver_layouts ${CMAKE_SOURCE_DIR}/assets/layouts)

add_test(NAME e2e_tools_solve_faces_json
  COMMAND mahjong-tools solve ${solver_data}/row_of_four.json --faces 0,1,1,0 --json)
set_tests_properties(e2e_tools_solve_faces_json PROPERTIES PASS_REGULAR_EXPRESSION
  "^{\"deal\":0,\"result\":\"cleared\",\"nodes\":[0-9]+,\"ms\":[0-9.e-]+,\"order\":\\[\\[[0-9],[0-9]\\],\\[[0-9],[0-9]\\]\\]}\n{\"deals\":1,\"cleared\":1,\"stuck\":0,\"unknown\":0,\"seconds\":[0-9.e-]+}\n$")

# A stuck deal carries no order.
add_test(NAME e2e_tools_solve_stuck_json
  COMMAND mahjong-tools solve ${solver_data}/pile_of_two.json --faces 3,3 --json)
set_tests_properties(e2e_tools_solve_stuck_json PROPERTIES PASS_REGULAR_EXPRESSION
  "^{\"deal\":0,\"result\":\"stuck\",\"nodes\":[0-9]+,\"ms\":[0-9.e-]+}\n{\"deals\":1,\"cleared\":0,\"stuck\":1,\"unknown\":0,\"seconds\":[0-9.e-]+}\n$")

add_test(NAME e2e_tools_solve_deals_file
  COMMAND mahjong-tools solve ${solver_data}/row_of_four.json --deals-file ${solver_data}/deals_row_of_four.txt --threads 2)
set_tests_properties(e2e_tools_solve_deals_file PROPERTIES PASS_REGULAR_EXPRESSION
  "^deal 0: stuck, [0-9]+ nodes, [0-9.]+ ms\ndeal 1: cleared, [0-9]+ nodes, [0-9.]+ ms: 0-3 1-2\ndeal 2: cleared, [0-9]+ nodes, [0-9.]+ ms: [0-9]-[0-9] [0-9]-[0-9]\ndeals 3, cleared 2, stuck 1 \\(33.33%\\), unknown 0, [0-9.]+ s\n$")

add_test(NAME e2e_tools_solve_cut_short
  COMMAND mahjong-tools solve 5269 --random 1 --limit 3)
set_tests_properties(e2e_tools_solve_cut_short PROPERTIES PASS_REGULAR_EXPRESSION
  "^deal 0: unknown \\(node limit 3 reached\\), 3 nodes, [0-9.]+ ms\ndeals 1, cleared 0, stuck 0 \\(0.00%\\), unknown 1, ")

add_test(NAME e2e_tools_solve_level_deals
  COMMAND mahjong-tools solve --level-deals 5269 --deals 40 --threads 2 --seed 3)
set_tests_properties(e2e_tools_solve_level_deals PROPERTIES PASS_REGULAR_EXPRESSION
  "\ndeals 40, cleared 40, stuck 0 \\(0.00%\\), unknown 0, [0-9.]+ s\n$")

# Stored steps that pair a pile with itself: dealing on them makes a deal
# no order clears, which the check reports as a dealing bug.
add_test(NAME e2e_tools_solve_level_deals_broken_steps
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong-tools> -DWANT=1
    -P ${CMAKE_CURRENT_LIST_DIR}/support/expect_exit.cmake
    solve --level-deals ${solver_data}/pile_of_two.json --deals 3)

# About 2.95 % of uniformly random turtle deals cannot be cleared. The full
# check (20000 deals, 2.95 +- 0.4 %) takes a couple of CPU minutes; CI runs
# 2000 deals with the tolerance widened to match (+- 1.2 %, three standard
# deviations). -DMAHJONG_SOLVER_E2E_DEALS=20000 runs the full one.
set(MAHJONG_SOLVER_E2E_DEALS 2000 CACHE STRING "random turtle deals of the solver's stuck-share check")
if(MAHJONG_SOLVER_E2E_DEALS GREATER_EQUAL 20000)
  set(solver_share_low 255)
  set(solver_share_high 335)
else()
  set(solver_share_low 175)
  set(solver_share_high 415)
endif()
# Four threads at most, and ctest told so, so the check does not starve the
# tests that run beside it (the answers do not depend on the thread count).
add_test(NAME e2e_tools_solve_stuck_share
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:mahjong-tools> -DDEALS=${MAHJONG_SOLVER_E2E_DEALS}
    -DTHREADS=4 -DLOW=${solver_share_low} -DHIGH=${solver_share_high}
    -P ${CMAKE_CURRENT_LIST_DIR}/support/expect_stuck_share.cmake solve 5269 --seed 1)
set_tests_properties(e2e_tools_solve_stuck_share PROPERTIES PROCESSORS 4)

set(solver_bad_input
  "solve|no_source|5269"
  "solve|two_sources|5269|--random|3|--faces|1,1"
  "solve|no_layout|--random|3"
  "solve|missing_file|${solver_data}/no_such_layout.json|--random|3"
  "solve|not_a_layout|${solver_data}/deals_row_of_four.txt|--random|3"
  "solve|unknown_level|6000|--random|3"
  "solve|face_count|${solver_data}/row_of_four.json|--faces|1,1"
  "solve|face_value|${solver_data}/row_of_four.json|--faces|1,1,x,1"
  "solve|deals_file_missing|${solver_data}/row_of_four.json|--deals-file|${solver_data}/no_such_deals.txt"
  "solve|deals_file_bad_face|${solver_data}/row_of_four.json|--deals-file|${solver_data}/deals_bad_line.txt"
  "solve|deals_file_short_line|${solver_data}/row_of_four.json|--deals-file|${solver_data}/deals_short_line.txt"
  "solve|deals_without_level|5269|--random|3|--deals|4"
  "solve|level_deals_with_layout|5269|--level-deals|5269"
  "solve|no_random|5269|--random|0"
  "solve|no_threads|5269|--random|3|--threads|0"
  "solve|no_limit|5269|--random|3|--limit|0"
  "solve|bad_seed|5269|--random|3|--seed|x")
add_tool_usage_error_tests(${solver_bad_input})
