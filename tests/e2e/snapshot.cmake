# A running hand rebuilt after a lost link at both scales, no clicks: the right seat's
# pong, the drop and the client's own reconnect, the hand's header and the four snapshot
# frames (shot snapshot: walls, melds, the hands as backs, the indicator and the wild
# tile), then the player's draw turning its row face up and its turn left to the
# countdown (shot resumed).
tarmj_e2e(snapshot_1024 snapshot.scn --screen 1024x768 --expect-hall "recv 0x467"
  --expect-shot snapshot --expect-shot resumed -- --user tester)
tarmj_e2e(snapshot_800 snapshot.scn --expect-hall "recv 0x467" --expect-shot snapshot
  --expect-shot resumed -- --user tester)
# After such a reconnect the opposite seat pongs the last discard the snapshot laid, the
# right seat's, at both scales: the tile leaves its river for the meld (shot claimed) and
# the hand plays on to its score sheet (shot sheet).
tarmj_e2e(snapshot_claim_1024 snapshot_claim.scn --screen 1024x768 --expect-hall "recv 0x467"
  --expect-shot joined --expect-shot claimed --expect-shot sheet -- --user tester)
tarmj_e2e(snapshot_claim_800 snapshot_claim.scn --expect-hall "recv 0x467" --expect-shot joined
  --expect-shot claimed --expect-shot sheet -- --user tester)
