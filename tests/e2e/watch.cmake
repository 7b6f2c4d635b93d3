# A watching client (the hall's --watch) at both scales, answering nothing: a hand watched
# from its start (shots deal: backs in four rows; rivers: faces in four rivers), and a
# table joined mid-hand through its snapshot (shots joined: backs in the rivers; played:
# discards after it). Clicks on the watched hand and on the rivers send nothing.
tarmj_e2e(watch_hand_1024 watch_hand.scn --screen 1024x768 --expect-shot deal
  --expect-shot rivers --expect-shot claims --expect-shot sheet -- --watch 1001)
tarmj_e2e(watch_hand_800 watch_hand.scn --expect-shot deal --expect-shot rivers
  --expect-shot claims --expect-shot sheet -- --watch 1001)
tarmj_e2e(watch_join_1024 watch_join.scn --screen 1024x768 --expect-shot joined
  --expect-shot played -- --watch 1001)
tarmj_e2e(watch_join_800 watch_join.scn --expect-shot joined --expect-shot played
  -- --watch 1001)
# Every kind of claim at a joined table, at both scales: bubbles and waits, melds on all
# four seats (a concealed kong as backs, single tiles stacked, a tile added to a pong; shot
# melds), a click on a meld that sends nothing, and the winner's sheet (shot sheet).
tarmj_e2e(watch_claims_1024 watch_claims.scn --screen 1024x768 --expect-shot melds
  --expect-shot sheet -- --watch 1001)
tarmj_e2e(watch_claims_800 watch_claims.scn --expect-shot melds --expect-shot sheet
  -- --watch 1001)
