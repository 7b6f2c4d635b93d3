# A won hand's score sheet at full scale: the left seat wins on a claimed discard after a
# pong and a kong, and the own seat wins on its own draw; the hands are revealed, the
# four totals and results written into the sheet and saved, and the ready countdown asks
# for the next hand. Shots: the revealed table and the sheet.
tarmj_e2e(won_hand won_hand.scn --screen 1024x768 --expect-hall "recv 0x303"
  --expect-shot won_table --expect-shot won_sheet --expect-data "info.vx:胡牌总分："
  -- --user tester)
tarmj_e2e(won_hand_own won_hand_own.scn --screen 1024x768 --expect-hall "recv 0x303"
  --expect-shot own_sheet --expect-data "info.vx:胡牌总分：" -- --user tester)
