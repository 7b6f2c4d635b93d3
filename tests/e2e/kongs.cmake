# The player's kongs at full scale, clicked: two concealed kongs on the Gang buttons and the
# second taken, the only concealed kong left sent at once, the kong of a discard and a
# fourth tile added to a pong; between them the other seats' kongs. Shots: the Gang
# buttons, the own melds.
tarmj_e2e(kongs kongs.scn --screen 1024x768 --expect-shot gang_options --expect-shot own_kongs
  -- --user tester)
# The other seats' kongs at both scales, no clicks: the left seat's kong of a discard, the
# opposite seat's concealed kong and the right seat's added kong, each with its replacement
# from the wall's tail.
tarmj_e2e(table_kongs_1024 table_kongs.scn --screen 1024x768 --expect-shot left_kong
  --expect-shot other_kongs -- --user tester)
tarmj_e2e(table_kongs_800 table_kongs.scn --expect-shot left_kong --expect-shot other_kongs
  -- --user tester)
