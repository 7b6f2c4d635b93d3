// What the chat subsystem gives the wire link: the word filter, the chat log, the
// quick-phrase lists, the chat box and the speech bubbles.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/form.h"
#include "state/types.h"

// The words taken out of every received line, in the order they are taken out.
const std::array<std::string_view, 15>& ForbiddenWords();
// The text without the forbidden words: every occurrence of each, in the list's order,
// compared character for character.
std::string FilterChatText(const std::string& text);
// Reads the phrase file chat.ini beside the program into g_quickPhrases; without the file
// both lists are empty.
void LoadQuickPhrases();
// A received chat line into the chat log window, scrolled to it.
void AddToChatLog(const std::string& text);
// Entry index (0-based) of quick-phrase list 0 (text phrases) or 1 (voice phrases); ""
// when there is no such entry or list.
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
