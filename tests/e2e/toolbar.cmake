# The toolbar and the boss key through the real client at both sizes, clicked and keyed
# through the control channel: the ready by 继续 (once a hand), the exit button's leave with
# the hall there and gone, F1 on the table and a claim offer passed at once, 继续 after the
# game's end, and 隐藏. Start-up restores the hall too: a leave must restore it a second time.
foreach(size 1024 800)
  if(size EQUAL 1024)
    set(screen --screen 1024x768)
    set(suffix "")
  else()
    set(screen --screen 800x600)
    set(suffix _800)
  endif()
  tarmj_e2e(next_hand_${size} next_hand${suffix}.scn ${screen} --expect-shot ready
    -- --user tester)
  tarmj_e2e(exit_button_${size} exit_button${suffix}.scn ${screen} --expect-shot exit_dialog
    --expect-hall-count "recv 0x112 restore=2" -- --user tester)
  tarmj_e2e(exit_button_hall_gone_${size} exit_button${suffix}.scn ${screen}
    --kill-hall-on "recv 0x112 minimise" --client-ends -- --user tester)
  tarmj_e2e(boss_key_${size} boss_key${suffix}.scn ${screen}
    --expect-hall "recv 0x112 minimise" -- --user tester)
  tarmj_e2e(game_over_${size} game_over${suffix}.scn ${screen}
    --expect-hall-count "recv 0x112 restore=2" -- --user tester)
  tarmj_e2e(minimise_${size} minimise${suffix}.scn ${screen}
    --expect-hall "recv 0x112 minimise" -- --user tester)
endforeach()
