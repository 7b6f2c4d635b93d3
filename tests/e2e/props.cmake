# The props plug-in through the real client and our sample plug-in (hall --props 1), at both
# sizes: the settlement of a drawn hand with the plug-in's lines; a message, a label, an
# echo, a whisper, a card and F1 from the plug-in, and the bank.
foreach(size 1024 800)
  if(size EQUAL 1024)
    set(screen --screen 1024x768)
  else()
    set(screen)
  endif()
  tarmj_e2e(props_settle_${size} props_settle.scn ${screen} --expect-shot settlement
    --props-log-expect "Initdll tester secret DLL"
    --props-log-expect "SetUserinfo"
    --props-log-expect "Rec_MSG 46"
    --props-log-expect "GetScoreInfo 1"
    --props-log-expect "InitShowNext False"
    --expect-data "info.vx:幸运星 奖励 50 金币" --expect-data "info.vx:最终分：50金币"
    --expect-data "info.vx:最终分：-20金币"
    -- --user tester --login secret --props 1)
endforeach()
foreach(size 1024 800)
  if(size EQUAL 1024)
    set(screen --screen 1024x768)
    set(suffix "")
  else()
    set(screen --screen 800x600)
    set(suffix _800)
  endif()
  tarmj_e2e(props_${size} props${suffix}.scn ${screen} --expect-shot label --expect-shot whisper
    --props-log-expect "Initdll tester secret DLL"
    --props-log-expect "SetUserinfo 测试员 tester"
    --props-log-expect "SetUserinfo 安娜 ann"
    --props-log-expect "SetUserinfo Bob bob"
    --props-log-expect "SetUserinfo Cy cy"
    --props-log-expect "Rec_MSG 44 echo"
    --props-log-expect "setbankstate 0"
    --props-log-expect "SetKeyDown 112"
    --expect-hall-count "recv 0x112 minimise=2"
    -- --user tester --login secret --props 1)
endforeach()
# The chest draw (hall --prop-arg 2): the countdown's own pick before a won hand's sheet, the
# player's pick by a click, and only other seats' picks before a drawn hand's settlement.
foreach(size 1024 800)
  if(size EQUAL 1024)
    set(screen --screen 1024x768)
    set(suffix "")
  else()
    set(screen --screen 800x600)
    set(suffix _800)
  endif()
  set(chest_log
    --props-log-expect "Initdll tester secret DLL"
    --props-log-expect "GetScoreInfo 1"
    --props-log-expect "ShowGif 1 True"
    --props-log-expect "ShowGif 1 False"
    --props-log-expect "InitShowNext False")
  tarmj_e2e(chests_own_${size} chests_own.scn ${screen} --expect-shot chests ${chest_log}
    -- --user tester --login secret --props 1 --prop-arg 2)
  tarmj_e2e(chests_click_${size} chests_click${suffix}.scn ${screen} --expect-shot chests
    --expect-shot prize ${chest_log} -- --user tester --login secret --props 1 --prop-arg 2)
  tarmj_e2e(chests_others_${size} chests_others.scn ${screen} --expect-shot chests
    --expect-shot settlement ${chest_log}
    -- --user tester --login secret --props 1 --prop-arg 2)
endforeach()
