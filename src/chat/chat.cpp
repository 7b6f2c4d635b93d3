// Placeholders of the chat subsystem's services until it lands.
#include "chat/chat.h"

std::string FilterChatText(const std::string& text) {
  // PENDING: removes each word of the fixed list of 15 (case-sensitive, in its order).
  return text;
}

void AddToChatLog(const std::string&) {
  // PENDING: AddWrappedText(Talk.Text1, text, 46), then TopIndex = ListCount - 1.
}

std::string QuickPhrase(Integer, Long) {
  // PENDING: entry index of huifu.List1 or huifu.List2, loading the hidden window first.
  return "";
}

void FocusChatBox() {
  // PENDING: SetFocus on the main window's chat box Chat.
}

void HideChatLog() {
  // PENDING: Talk.Visible = False (creating the window hidden when it does not exist yet).
}

void HideQuickPhrases() {
  // PENDING: huifu.Visible = False (creating the window hidden when it does not exist yet).
}

void ClearChatLog() {
  // PENDING: Talk.Text1.Clear (the window created hidden when it does not exist yet).
}
