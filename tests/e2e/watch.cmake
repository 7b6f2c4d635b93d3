# A watching client (the hall's --watch) at both scales, answering nothing: a hand watched
# from its start (shots deal: backs in four rows; rivers: faces in four rivers), and a
# table joined mid-hand through its snapshot (shots joined: backs in the rivers; played:
# discards after it). Clicks on the watched hand and on the rivers send nothing.
tarmj_e2e(watch_hand_1024 watch_hand.scn --screen 1024x768 --expect-shot deal
  --expect-shot rivers -- --watch 1001)
tarmj_e2e(watch_hand_800 watch_hand.scn --expect-shot deal --expect-shot rivers
  -- --watch 1001)
tarmj_e2e(watch_join_1024 watch_join.scn --screen 1024x768 --expect-shot joined
  --expect-shot played -- --watch 1001)
tarmj_e2e(watch_join_800 watch_join.scn --expect-shot joined --expect-shot played
  -- --watch 1001)
