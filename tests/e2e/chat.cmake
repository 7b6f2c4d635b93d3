# Chat through the real client at both sizes, driven through the control channel: typed
# lines and their pause, a whisper, a text and a voice phrase, and received lines of every
# kind, bad ones included. Shots: the chat box, the phrases, the chat log.
tarmj_e2e(chat_1024 chat.scn --screen 1024x768 --expect-shot chat_box --expect-shot phrases
  --expect-shot chat_log -- --user tester)
tarmj_e2e(chat_800 chat_800.scn --expect-shot chat_box --expect-shot phrases
  --expect-shot chat_log -- --user tester)
