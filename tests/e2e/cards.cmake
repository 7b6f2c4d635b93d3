# Player cards, tooltips, the bank's hover and the web panel at both sizes: the seated
# table gets a page of one colour in its login answer (served on the loopback) and a hand
# with a dice multiple; the pointer goes over the other players' avatars and a name label,
# the badges and the bank, and the client sends nothing meanwhile. The panel shows the
# page's colour over the bird.
foreach(size 1024 800)
  if(size EQUAL 1024)
    set(scenario seating_cards.scn)
    set(screen 1024x768)
    set(bird 977,720)
  else()
    set(scenario seating_cards_800.scn)
    set(screen 800x600)
    set(bird 763,562)
  endif()
  tarmj_e2e(seating_cards_${size} ${scenario} --screen ${screen} --web-page
    --expect-hall "recv 0x303" --expect-hall "recv 0x467"
    --expect-shot panel --expect-shot card_opposite --expect-shot card_stays
    --expect-shot card_right --expect-shot card_left --expect-shot card_own
    --expect-shot card_name
    --expect-shot bank_lit --expect-shot bank_out --expect-shot panel_later
    --expect-painted panel_later:${bird}=e628a0 -- --user tester)
endforeach()
# On a screen larger than the window, the window has its frame: opened side windows (the
# phrases, then the chat log, the settings and both record windows) stay through a right
# press on the caption strip and go at a left press; the close button's hover picture goes
# when the pointer comes back onto the strip.
tarmj_e2e(seating_frame seating_frame.scn --screen 1280x1024 --shot-size 1040x796
  --expect-hall "recv 0x303" --expect-shot phrases_open --expect-shot phrases_gone
  --expect-shot side_windows --expect-shot strip_right --expect-shot strip_pressed
  --expect-colour close_hover:1028,18=bc261b --expect-colour close_normal:1028,18=123833
  -- --user tester)
