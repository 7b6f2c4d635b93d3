# A case of the game mode: the stand-in server referees a game of the given options (a fixed
# seed and the hands to play, how long the client's offers count) with the computer seats
# moving at once, within the case's time in seconds (ctest's is 30 s more); the runner's
# options follow.
function(tarmj_e2e_game_run name game timeout)
  add_test(NAME e2e_${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/run_e2e.py
      --tarmj $<TARGET_FILE:tarmj> --hall $<TARGET_FILE:tarmj_hall>
      --server ${CMAKE_SOURCE_DIR}/tools/server/tarmj_server.py
      --game "${game} --pace 0 --rules ${CMAKE_CURRENT_LIST_DIR}/game.rules"
      --shots ${CMAKE_BINARY_DIR}/screens/e2e/${name} --timeout ${timeout} ${ARGN})
  math(EXPR ctestTimeout "${timeout} + 30")
  set_tests_properties(e2e_${name} PROPERTIES TIMEOUT ${ctestTimeout} LABELS e2e)
endfunction()

# The client playing hosted, every offer to it counting 2 s.
function(tarmj_e2e_game name game timeout)
  tarmj_e2e_game_run(${name} "${game} --countdown 2" ${timeout} --env TARMJ_HOSTED=1 ${ARGN})
endfunction()

# The game mode at both scales: three hands. The hall is told of each hand's wall (0x467)
# and asks each time whether a hand runs (0x465, answered 0x465). Shots: the third own
# discard of each hand (game_play_N) and each hand's sheet (game_sheet_N).
foreach(size 1024x768 800x600)
  string(REGEX REPLACE "x.*" "" width ${size})
  tarmj_e2e_game(game_${width} "--seed 283 --hands 3" 300 --screen ${size}
    --order-each "recv 0x467=>0x465"
    --expect-hall-count "recv 0x467=3" --expect-hall-count "recv 0x465=3"
    --expect-log "game over: hands 3, refused 0"
    --expect-shot game_play_1 --expect-shot game_sheet_1 --expect-shot game_sheet_3
    -- --user tester)
endforeach()
# A game through lost links: the server drops the client's link itself at moments of a real
# game (its turn offered, its discard announced, another seat's turn running, a claim
# offered, the results out) and the client reconnects by itself each time; it is brought
# back to its table and the game plays on to its end with no refused frame.
tarmj_e2e_game(game_reconnects
  "--seed 283 --hands 2 --cut turn --cut discard --cut others --cut offer --cut between" 300
  --expect-log "the client's link at the turn moment"
  --expect-log "the client's link at the discard moment"
  --expect-log "the client's link at the others moment"
  --expect-log "the client's link at the offer moment"
  --expect-log "the client's link at the between moment"
  --expect-log "game over: hands 2, refused 0"
  --expect-shot game_sheet_2
  -- --user tester)
# The client's own pong comes in, the link drops before it is announced, and it is
# announced to the client rebuilt from the snapshot (its seat 1 pongs the 发 of seat 2).
tarmj_e2e_game(game_reconnect_pong "--seed 27 --hands 1 --cut pong" 200 --screen 1024x768
  --expect-log "the client's link at the pong moment"
  --expect-log "referee: seat 1 pong 发"
  --expect-log "game over: hands 1, refused 0"
  --expect-shot game_sheet_1
  -- --user tester)

# The player's seat played by clicks through the control channel, as a person plays it, not
# hosted (tools/server/clicker.py): a tile of the row at each turn, never one the countdown
# would play; the pong or chow button (the chow's first option when it has more) for every
# pong and chow offered; the pass button for every other claim; the next-hand button after
# the results. The server fails the game when an answer is not the one clicked. Offers count
# 12 s: a click that does nothing leaves the countdown to play the turn, with another tile.
function(tarmj_e2e_game_clicks name game size timeout)
  tarmj_e2e_game_run(${name} "${game} --countdown 12 --clicks ${size}" ${timeout}
    --screen ${size} ${ARGN})
endfunction()

# Two hands clicked through at the reduced scale, with no reconnect: seed 4 gives the first
# hand a chow of two options and a pong, and ends it drawn; the player wins the second.
tarmj_e2e_game_clicks(game_clicks_800 "--seed 4 --hands 2" 800x600 240
  --order-each "recv 0x467=>0x465" --expect-hall-count "recv 0x465=2"
  --expect-log "game over: hands 2, refused 0, clicks missed 0"
  --expect-shot game_play_1 --expect-shot game_sheet_2
  -- --user tester)
# The same game at full scale, the link cut at the player's turn, at its chow and at its
# pong, all in the first hand: after each reconnect the player's discard is a click on the
# rebuilt row (game_restored_N: the table as that click finds it), and once the client
# answers there the hall asks whether a hand runs: 0x465, it does.
tarmj_e2e_game_clicks(game_reconnect_clicks
  "--seed 4 --hands 2 --cut turn --cut chow --cut pong" 1024x768 300
  --order-each "recv 0x467=>0x465"
  --order "log:answers on the restored table (reconnect 1)=>0x465"
  --order "log:answers on the restored table (reconnect 2)=>0x465"
  --order "log:answers on the restored table (reconnect 3)=>0x465"
  --expect-hall-count "recv 0x465=5"
  --expect-log "the client's link at the turn moment"
  --expect-log "the client's link at the chow moment"
  --expect-log "the client's link at the pong moment"
  --expect-log "game over: hands 2, refused 0, clicks missed 0"
  --expect-shot game_restored_1 --expect-shot game_restored_2 --expect-shot game_restored_3
  --expect-shot game_sheet_2
  -- --user tester)
