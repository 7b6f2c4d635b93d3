// The chat's two side windows, the chat log Talk and the quick phrases huifu, and the main
// window's controls that open them: the label Lbchat and the phrase pictures imgword1 and
// imgword2. Both windows are made on first use and then shown and hidden for the rest of
// the run.
#pragma once

#include <functional>

#include "platform/controls.h"
#include "platform/form.h"
#include "state/types.h"

// The chat log, caption "聊天": one entry of Text1 per shown line; Label1 closes it.
class Talk : public plat::Form {
 public:
  Talk();

  plat::ListBox& Text1;
  plat::Label& Label1;

  void Form_Load();
  void Label1_Click();
  // Alt then C (in either order, nothing between them) closes the log, as it opens it on
  // the table; the pair is the table's own.
  void Text1_KeyDown(Integer& KeyCode, Integer Shift);
};

// The quick phrases: the text phrases in List1 and the voice phrases in List2, one of them
// shown at a time; Label1 closes the window. A double-clicked phrase is sent through the
// server link, a floor above this window: the event table binds the two lists' double
// clicks (SetQuickPhraseCreation).
class huifu : public plat::Form {
 public:
  huifu();

  plat::ListBox& List1;
  plat::ListBox& List2;
  plat::Label& Label1;

  void Form_Load();
  void Label1_Click();
};

// The table's Alt-then-C pair (g_hotkeyAltC) takes a key: Alt and C each set their half,
// any other key clears both. True when the pair is complete; it is cleared then.
bool TakeAltThenC(Integer KeyCode);

// What every quick-phrase window made from now on gets before it loads (the event table
// binds its lists' double clicks here); empty: nothing.
void SetQuickPhraseCreation(std::function<void(huifu&)> bind);

// Talk shown above the other windows at its place over the table.
void ShowChatLog();
// The label Lbchat: the chat log closed when it shows, else opened in place of the phrases.
void Lbchat_Click();
// The phrase pictures: the phrase window opened on the text (imgword1) or voice (imgword2)
// list, switched to that list, or closed when it shows that list already.
void imgword1_Click();
void imgword2_Click();
