// What the chat subsystem gives the wire link: the word filter, the chat log, the
// quick-phrase lists, the chat box and the speech bubbles.
#pragma once

#include <string>

#include "platform/form.h"
#include "state/types.h"

// The text without the filtered words.
std::string FilterChatText(const std::string& text);
// A received chat line into the chat log window, scrolled to it.
void AddToChatLog(const std::string& text);
// Entry index (0-based) of quick-phrase list 0 (text phrases) or 1 (voice phrases); ""
// when there is no such entry.
std::string QuickPhrase(Integer list, Long index);
// The focus into the main window's chat box.
void FocusChatBox();
// Hides the chat log window Talk.
void HideChatLog();
// Hides the quick-phrase window huifu.
void HideQuickPhrases();
// The speech-bubble window of a relative seat, unless it exists (chat/speak_box.cpp).
void CreateSpeakBox(Integer seat);
// The bubble of a relative seat shows text with its fade-in, show time and fade-out.
void ShowSpeakBox(Integer seat, const std::string& text, Integer maxAlpha, Integer fadeInStep,
                  Integer fadeOutStep, Long showTime);
// Empties the chat log window's list Talk.Text1.
void ClearChatLog();
// Stops the fade of a speech-bubble window (caption "speakbox"): its tmrFadeIn disabled.
void StopSpeakBoxFade(plat::Form& box);
