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
