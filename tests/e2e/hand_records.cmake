# The hand record is on disk once the score sheet is: the client is killed (SIGKILL) at the
# first sign that the frame bringing the sheet was handled, the hall's question whether a
# hand runs answered "no" (0x400), asked again while the answer is "yes" (0x465). Once on a
# quiet link right after the last result, once behind a chat line every 40 ms.
tarmj_e2e(records_killed records_killed.scn
  --order "log:note: results sent=>0x465" --order-each "recv 0x465=>0x465"
  --kill-client-on "recv 0x400" --expect-data "info.vx:[juNum:1]"
  --expect-data "info.vx:count( 4 )( 0 )=最终分：300金币" -- --user tester)
tarmj_e2e(records_killed_stream records_killed_stream.scn
  --order "log:note: stream sent=>0x465" --order-each "recv 0x465=>0x465"
  --kill-client-on "recv 0x400" --expect-data "info.vx:[juNum:1]"
  --expect-data "info.vx:count( 4 )( 0 )=最终分：300金币" -- --user tester)
