# The random seat-change display at both sizes, as the client shows it on entering a table
# where a seat change runs: the picture (its caption's band is seen) and, under it, the
# panel with the seat-change page's colour.
foreach(size 1024 800)
  if(size EQUAL 1024)
    set(screen 1024x768)
    set(band 148,538)
    set(panel 296,632)
  else()
    set(screen 800x600)
    set(band 116,420)
    set(panel 231,506)
  endif()
  tarmj_e2e(seat_change_${size} seat_change.scn --screen ${screen} --web-page
    --expect-hall "recv 0x303" --expect-shot seat_change
    --expect-painted seat_change:${panel}=28a0e6 -- --user tester)
endforeach()
