# A whole hand played by the computer player (TARMJ_HOSTED=1) at both scales: a chow
# declined, the chosen discards, a pong taken, the kong of a lone wild tile left, the win
# taken on a discard also offered for the pong; the hands revealed, the score sheet, and
# the ready 3 s later. Shots: the own hand after the pong's discard, and the sheet.
tarmj_e2e(hosted_hand_1024 hosted_hand.scn --screen 1024x768 --env TARMJ_HOSTED=1
  --expect-shot hosted_pong --expect-shot hosted_sheet -- --user tester)
tarmj_e2e(hosted_hand_800 hosted_hand.scn --env TARMJ_HOSTED=1
  --expect-shot hosted_pong --expect-shot hosted_sheet -- --user tester)
