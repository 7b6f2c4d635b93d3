# A running hand rebuilt after a lost link at both scales, no clicks: the right seat's
# pong, the drop and the client's own reconnect, the hand's header and the four snapshot
# frames (shot snapshot: walls, melds, the hands as backs, the indicator and the wild
# tile), then the player's draw turning its row face up and its turn left to the
# countdown (shot resumed).
tarmj_e2e(snapshot_1024 snapshot.scn --screen 1024x768 --expect-hall "recv 0x467"
  --expect-shot snapshot --expect-shot resumed -- --user tester)
tarmj_e2e(snapshot_800 snapshot.scn --expect-hall "recv 0x467" --expect-shot snapshot
  --expect-shot resumed -- --user tester)
