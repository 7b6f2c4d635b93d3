# The player's claims at full scale, clicked: a pong, a chow through its options, the pass
# button, the right button on the felt, a win. Shots: the chow options, the win.
tarmj_e2e(own_claims_1024 own_claims.scn --screen 1024x768 --expect-shot chi_options
  --expect-shot own_win -- --user tester)
tarmj_e2e(own_claims_800 own_claims_800.scn --expect-shot own_win -- --user tester)
