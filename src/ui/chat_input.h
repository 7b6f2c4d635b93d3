// The chat box on the main window and the quick phrases' double clicks: the rule by which a
// chat line is composed, whispers, the pause between typed lines, and the phrases sent.
#pragma once

#include <string>

#include "state/types.h"
#include "state/wire.h"

// A chat record of the own seat: instruction 19, values 0.
InstrRecord ChatRecord();
// The chat box text holds nothing to send: it is empty, or nothing but blanks and the
// whisper prefix.
bool NothingToSend(const std::string& boxText);
// The chat box text makes a whisper: a whisper prefix stands and the text holds it
// (anywhere, case-sensitive).
bool IsWhisper(const std::string& boxText);
// The typed text without the whisper prefix, taken off by its length from the front; the
// whole text when it is no whisper.
std::string TypedBody(const std::string& boxText);
// The line of body by the chat rule into g_chatText: the own name, then "对", the
// addressee and "说: " for a whisper (value(1) the addressee's seat bits), else "说道: ".
// The caller then lets the prefix go and sends the record.
void ComposeChatLine(bool whisper, const std::string& body, InstrRecord& rec);

// The chat box's events.
void Chat_KeyPress(Integer& KeyAscii);
void Chat_Change();
void Chat_GotFocus();
void Chat_LostFocus();
// The pause after a typed line is over.
void TimerChat_Timer();

// The quick-phrase window's lists: the double-clicked text phrase (List1) or voice phrase
// (List2) sent, the voice phrase also played in the own voice.
void List1_DblClick();
void List2_DblClick();
