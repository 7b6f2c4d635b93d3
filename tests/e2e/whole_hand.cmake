# A whole hand won on the table at both scales, with no clicks: the deal with a kou offer
# left to its countdown and the left seat's kou tiles, draws and discards of all four
# seats, a chow, a pong, a flower replaced, a concealed kong with its replacement from the
# tail, the opposite seat's win, the hands revealed (revealed.png) and the results. At full
# scale the player's last turn is clicked instead, and a click on the first extra tile's
# wall picture turns it up in the middle (extra_tile.png).
tarmj_e2e(whole_hand_1024 whole_hand.scn --screen 1024x768
  --expect-hall "recv 0x467" --expect-shot revealed -- --user tester)
tarmj_e2e(whole_hand_800 whole_hand.scn --expect-hall "recv 0x467"
  --expect-shot revealed -- --user tester)
tarmj_e2e(whole_hand_click whole_hand_click.scn --screen 1024x768
  --expect-shot revealed --expect-shot extra_tile -- --user tester)
