# A won hand's score sheet at full scale: the hand of whole_hand.scn won by the opposite
# seat on a claimed discard, after a chow, a pong, a flower and its concealed kong; and a
# short hand the player wins on the own draw by the win button. The hands are revealed,
# the four totals and results written into the sheet and saved, and the ready countdown
# asks for the next hand 15 s after the last result. Shots: the revealed table and the
# sheet, the won hand's at both scales.
tarmj_e2e(won_hand won_hand.scn --screen 1024x768 --expect-hall "recv 0x303"
  --expect-shot won_table --expect-shot won_sheet --expect-data "info.vx:胡牌总分："
  -- --user tester)
tarmj_e2e(won_hand_800 won_hand.scn --expect-hall "recv 0x303" --expect-shot won_table
  --expect-shot won_sheet -- --user tester)
tarmj_e2e(won_hand_own won_hand_own.scn --screen 1024x768 --expect-hall "recv 0x303"
  --expect-shot own_sheet --expect-data "info.vx:胡牌总分：" -- --user tester)
