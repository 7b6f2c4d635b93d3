# Phrase bubbles at both scales, no clicks: a phrase before the first hand (no bubble), the
# three other seats' text phrases and the player's own echo beside each seat, a voice
# phrase, a second phrase during a fade, a typed line and a number beyond the list; shots
# with the bubbles up, after the second phrase, and with the table clear once they faded.
tarmj_e2e(bubbles_1024 bubbles.scn --screen 1024x768 --expect-hall "recv 0x467"
  --expect-shot bubbles --expect-shot again --expect-shot faded -- --user tester)
tarmj_e2e(bubbles_800 bubbles.scn --expect-hall "recv 0x467" --expect-shot bubbles
  --expect-shot again --expect-shot faded -- --user tester)
