# The side windows under a real window manager (openbox on an Xvfb of 1280x1024, where the
# table window has its frame and leaves the screen's edges free), clicked with a person's
# pointer through the X server: the window manager never sees the control channel's clicks.
# A watched hand ends and its sheet shows; the ranking board (历史) and the chat log (聊天)
# open from the toolbar over it, and none of them takes the keyboard. A click into the log
# gives it the keyboard, and a click on a tile gives it back to the table, which shows the
# window manager took that click: the three still stand over the table (shot side_windows).
# A double click on the board's row of hand 1 brings the sheet in front of the board; a
# click on the bare canvas hides them all. The hall's leave order then ends the scenario.
tarmj_e2e(side_windows side_windows.scn --screen 1280x1024 --window-manager
  --wm-steps-after "log:note: sheet shown"
  --wm-step "stacked Tarrow麻将 战绩板"
  --wm-step "keyboard Tarrow麻将"
  --wm-step "click Tarrow麻将 753 766"
  --wm-step "stacked Tarrow麻将 战绩板 英雄榜"
  --wm-step "click Tarrow麻将 683 735"
  --wm-step "stacked Tarrow麻将 战绩板 英雄榜 聊天"
  --wm-step "keyboard Tarrow麻将"
  --wm-step "click 聊天 155 103"
  --wm-step "active 聊天"
  --wm-step "click Tarrow麻将 112 505"
  --wm-step "active Tarrow麻将"
  --wm-step "stacked Tarrow麻将 战绩板 英雄榜 聊天"
  --wm-step "grab side_windows"
  --wm-step "dblclick 英雄榜 52 106"
  --wm-step "stacked Tarrow麻将 英雄榜 战绩板"
  --wm-step "click Tarrow麻将 1000 250"
  --wm-step "hidden 战绩板 英雄榜 聊天"
  --wm-steps-then 0x303 --expect-hall "recv 0x400" -- --watch 1001)
