// The chat box, the chat line rule and the quick phrases sent.
#include "ui/chat_input.h"

#include <string>

#include "chat/chat.h"
#include "chat/chat_windows.h"
#include "net/send_frame.h"
#include "platform/geometry.h"
#include "platform/text.h"
#include "services/helpers.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// The log is emptied by the next key typed once it holds more lines than this.
constexpr int kMaxLogLines = 100;
// value(0) of a phrase: its list; value(2) of a voice phrase.
constexpr Integer kTextPhrases = 0;
constexpr Integer kVoicePhrases = 1;
constexpr Integer kVoiceMark = 97;
constexpr Long kVoiceVolume = 3000;

std::string TrimBlanks(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Mended: the own voice phrase played whatever the sound switch said, while the other
// players' phrases follow it; every voice follows it now.
void PlayOwnPhrase(Integer number) {
  if (g_bSound == 0) return;
  const std::string file = VoiceFile(Detail(0), "d" + std::to_string(number) + ".wav");
  if (file.empty()) return;
  StopWave();
  PlayWave(file, false);
  SetWaveVolume(kVoiceVolume);
}

// Phrases take no pause and go out while watching too.
void SendQuickPhrase(const plat::ListBox& list, Integer kind) {
  InstrRecord rec = ChatRecord();
  if (kind == kVoicePhrases) rec.value(2) = kVoiceMark;
  if (list.ListCount() == 0) return;
  const int selected = list.ListIndex();
  if (selected < 0) return;  // a double click always chooses a line first
  rec.value(0) = kind;
  rec.value(3) = ToInteger(selected + 1);
  MainFormT& f = MainForm();
  ComposeChatLine(IsWhisper(f.Chat.Text()), list.List(selected), rec);
  f.Chat.SetText("");
  g_whisperPrefix.clear();
  SendInstruction(rec);
  if (kind == kVoicePhrases) PlayOwnPhrase(rec.value(3));
  HideQuickPhrases();
  SkipOnFailure(FocusChatBox);
}

}  // namespace

InstrRecord ChatRecord() {
  InstrRecord rec;
  rec.cmd = CMD_CHAT;
  rec.seat = custom(0).seat;
  return rec;
}

bool NothingToSend(const std::string& boxText) {
  return boxText.empty() || TrimBlanks(boxText) == TrimBlanks(g_whisperPrefix);
}

bool IsWhisper(const std::string& boxText) {
  return !g_whisperPrefix.empty() && boxText.find(g_whisperPrefix) != std::string::npos;
}

std::string TypedBody(const std::string& boxText) {
  if (!IsWhisper(boxText)) return boxText;
  return plat::CharSub(boxText, plat::CharCount(g_whisperPrefix));
}

void ComposeChatLine(bool whisper, const std::string& body, InstrRecord& rec) {
  if (whisper) {
    // The prefix without its "你": the own name reads "<name>对<addressee>说: ".
    g_chatText = Detail(0).username + plat::CharSub(g_whisperPrefix, 1) + body;
    rec.value(1) = g_whisperSeat;
  } else {
    g_chatText = Detail(0).username + "说道: " + body;
    rec.value(1) = 0;
  }
}

void Chat_KeyPress(Integer& KeyAscii) {
  MainFormT& f = MainForm();
  plat::ListBox& log = plat::TheForm<Talk>().Text1;
  if (log.ListCount() > kMaxLogLines) log.Clear();

  if (KeyAscii == plat::kKeyReturn && g_bWatch == 0) {
    if (g_bCanChat == TRUE16) {
      // Every attempt starts the pause, one that sends nothing too.
      g_bCanChat = FALSE16;
      f.TimerChat.SetEnabled(true);
      InstrRecord rec = ChatRecord();
      const std::string typed = f.Chat.Text();
      g_chatText = typed;
      f.Chat.SetText("");
      // Nothing typed, or nothing but the prefix: the prefix stays for the next line.
      if (NothingToSend(typed)) return;
      ComposeChatLine(IsWhisper(typed), TypedBody(typed), rec);
      g_whisperPrefix.clear();
      SendInstruction(rec);
    } else if (g_bCanChat == FALSE16 && !f.Chat.Text().empty()) {
      log.AddItem("（发送消息太快！）");
      f.Chat.SetText("");
      log.SetTopIndex(log.ListCount() - 1);
    }
  } else if (KeyAscii == plat::kKeyBack && !g_whisperPrefix.empty()) {
    f.chatBeforeBackspace = f.Chat.Text();
    // Armed at the very start too, where the key deletes nothing: the next change then
    // takes the prefix out.
    if (static_cast<std::size_t>(f.Chat.SelStart()) <= plat::CharCount(g_whisperPrefix))
      f.bPrefixBackspaced = TRUE16;
  }
}

void Chat_Change() {
  MainFormT& f = MainForm();
  if (f.bPrefixBackspaced == 0) return;
  f.bPrefixBackspaced = FALSE16;
  // The prefix goes whole; the rest of the text as it stood before the Backspace stays.
  f.Chat.SetText(plat::CharSub(f.chatBeforeBackspace, plat::CharCount(g_whisperPrefix)));
  g_whisperPrefix.clear();
  g_whisperSeat = 0;
  g_whisperBody.clear();
  f.Chat.SetSelStart(static_cast<int>(plat::CharCount(f.Chat.Text())));
}

void Chat_GotFocus() {
  g_bChatFocus = TRUE16;
}

void Chat_LostFocus() {
  g_bChatFocus = FALSE16;
}

void TimerChat_Timer() {
  MainForm().TimerChat.SetEnabled(false);
  g_bCanChat = TRUE16;
}

void List1_DblClick() {
  SendQuickPhrase(plat::TheForm<huifu>().List1, kTextPhrases);
}

void List2_DblClick() {
  SendQuickPhrase(plat::TheForm<huifu>().List2, kVoicePhrases);
}
