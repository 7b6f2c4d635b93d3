# The game mode at both scales: three hands refereed by the stand-in server with a fixed
# seed, the computer seats moving at once and every offer to the client counting 2 s, the
# client playing hosted. The hall is told of each hand's wall (0x467) and asks each time
# whether a hand runs (0x465, answered 0x465). Shots: the third own discard of each hand
# (game_play_N) and each hand's sheet (game_sheet_N).
foreach(size 1024x768 800x600)
  string(REGEX REPLACE "x.*" "" width ${size})
  add_test(NAME e2e_game_${width}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/run_e2e.py
      --tarmj $<TARGET_FILE:tarmj> --hall $<TARGET_FILE:tarmj_hall>
      --server ${CMAKE_SOURCE_DIR}/tools/server/tarmj_server.py
      --game "--seed 283 --hands 3 --countdown 2 --pace 0 --rules ${CMAKE_CURRENT_LIST_DIR}/game.rules"
      --shots ${CMAKE_BINARY_DIR}/screens/e2e/game_${width} --screen ${size} --timeout 300
      --env TARMJ_HOSTED=1 --order-each "recv 0x467=>0x465"
      --expect-hall-count "recv 0x467=3" --expect-hall-count "recv 0x465=3"
      --expect-log "game over: hands 3, refused 0"
      --expect-shot game_play_1 --expect-shot game_sheet_1 --expect-shot game_sheet_3
      -- --user tester)
  set_tests_properties(e2e_game_${width} PROPERTIES TIMEOUT 330 LABELS e2e)
endforeach()
# A game through lost links: the server drops the client's link itself at moments of a real
# game (its turn offered, its discard announced, another seat's turn running, a claim
# offered, the results out) and the client reconnects by itself each time; it is brought
# back to its table and the game plays on to its end with no refused frame.
add_test(NAME e2e_game_reconnects
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/run_e2e.py
    --tarmj $<TARGET_FILE:tarmj> --hall $<TARGET_FILE:tarmj_hall>
    --server ${CMAKE_SOURCE_DIR}/tools/server/tarmj_server.py
    --game "--seed 283 --hands 2 --countdown 2 --pace 0 --rules ${CMAKE_CURRENT_LIST_DIR}/game.rules --cut turn --cut discard --cut others --cut offer --cut between"
    --shots ${CMAKE_BINARY_DIR}/screens/e2e/game_reconnects --timeout 300
    --env TARMJ_HOSTED=1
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
add_test(NAME e2e_game_reconnect_pong
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/run_e2e.py
    --tarmj $<TARGET_FILE:tarmj> --hall $<TARGET_FILE:tarmj_hall>
    --server ${CMAKE_SOURCE_DIR}/tools/server/tarmj_server.py
    --game "--seed 27 --hands 1 --countdown 2 --pace 0 --rules ${CMAKE_CURRENT_LIST_DIR}/game.rules --cut pong"
    --shots ${CMAKE_BINARY_DIR}/screens/e2e/game_reconnect_pong --screen 1024x768
    --timeout 200 --env TARMJ_HOSTED=1
    --expect-log "the client's link at the pong moment"
    --expect-log "referee: seat 1 pong 发"
    --expect-log "game over: hands 1, refused 0"
    --expect-shot game_sheet_1
    -- --user tester)
set_tests_properties(e2e_game_reconnects PROPERTIES TIMEOUT 330 LABELS e2e)
set_tests_properties(e2e_game_reconnect_pong PROPERTIES TIMEOUT 230 LABELS e2e)
