// The chat box's focus.
#include "chat/chat.h"

#include "state/main_form.h"

void FocusChatBox() {
  MainForm().Chat.SetFocus();
}
