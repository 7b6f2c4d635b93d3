// Frame receive and header parse.
#include "net/recv_frame.h"

#include <algorithm>

#include "chat/chat.h"
#include "net/frame_reads.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "props/props_component.h"
#include "services/codes.h"
#include "services/sound.h"
#include "services/ticker.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// Instruction 3: the name's bytes.
constexpr int kNameOffset = 16;
constexpr int kNameBytes = 16;
// Instruction 19: the text, whose last lead byte may take byte 216 as its second byte,
// and the props mark.
constexpr int kChatTextOffset = 16;
constexpr int kChatTextBytes = 200;
constexpr int kPropsMarkOffset = 236;
constexpr std::uint32_t kPropsMarkFrame = 272;
constexpr std::uint32_t kPropsMarkBody = 260;
// Instruction 19's value(0): the quick-phrase list of a phrase (free text is 0, phrase 0).
constexpr Integer kTextPhrases = 0;
constexpr Integer kVoicePhrases = 1;

constexpr std::size_t kTickerChars = 45;
constexpr Long kVoiceVolume = 3000;
// A phrase's bubble: its opacity at full, fade-in and fade-out steps, and time shown (ms).
constexpr Integer kBubbleAlpha = 210;
constexpr Integer kBubbleFadeIn = 8;
constexpr Integer kBubbleFadeOut = 4;
constexpr Long kBubbleShowMs = 2000;

// The header, every field with its range; the dispatcher reads these fields from Rinfo.
void ParseHeader(const WireFrame& f, InstrRecord& rec) {
  rec.cmd = f(kCmdOffset);         // 0..255; the high byte (2) is never read
  rec.type = f(kTypeOffset);       // 0..255
  rec.seat = f(kSeatOffset) & 15;  // 0..15: a seat bit, or seat bits
  rec.extra = f(kExtraOffset);     // 0..255
  const bool isSigned = rec.cmd == INS_REVEAL_HANDS || rec.cmd == INS_SEAT_RESULT;
  for (int i = 0; i <= 3; ++i) {
    const Byte hi = f(kValueOffset + 2 * i);
    const Byte lo = f(kValueOffset + 2 * i + 1);
    // -32768..32767 for instructions 15 and 17; 0..255 (the low byte) for the rest.
    rec.value(i) = isSigned ? static_cast<Integer>(static_cast<std::uint16_t>(hi << 8 | lo)) : lo;
  }
}

void AppendPlayerName() {
  g_userNames(BitIndex(Rinfo.seat)) +=
      ByteFieldText(Msg, kNameOffset, kNameOffset + kNameBytes - 1);
}

// Bytes 236..239, big-endian and unsigned (0..2^32-1), mark a props message.
bool IsPropsMessage() {
  std::uint32_t mark = 0;
  for (int i = kPropsMarkOffset; i < kPropsMarkOffset + 4; ++i)
    mark = mark << 8 | Msg(i);
  return mark == kPropsMarkFrame || mark == kPropsMarkBody;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The own player appears as "你". Mended: before the own record arrives the name is empty,
// and "[" tag "]" alone became "你"; the step now waits for a name.
void NameOwnPlayer(std::string& text) {
  const PlayerDetail& own = Detail(0);
  if (own.username.empty()) return;
  ReplaceAll(text, "[" + own.nameTag + "]" + own.username, "你");
  if (text.starts_with("系统提示")) return;
  if (const std::size_t at = text.find(own.username); at != std::string::npos)
    text.replace(at, own.username.size(), "你");
}

void RaiseBubble() {
  const Integer list = Rinfo.value(0);
  const std::string phrase = QuickPhrase(list, Rinfo.value(3) - 1);
  if (phrase.empty() || MainForm().WindowState() != 0 || g_bSpeakBox != -1) return;
  CreateSpeakBox(Rinfo.seat);
  FocusChatBox();
  ShowSpeakBox(Rinfo.seat, phrase, kBubbleAlpha, kBubbleFadeIn, kBubbleFadeOut, kBubbleShowMs);
}

// Mended: other players' voice phrases played with the sound switched off; they follow
// g_bSound like every other sound.
void PlayVoicePhrase() {
  if (g_bSound == 0) return;
  const std::string file =
      VoiceFile(Detail(Rinfo.seat), "d" + std::to_string(Rinfo.value(3)) + ".wav");
  if (file.empty()) return;
  StopWave();
  PlayWave(file, false);
  SetWaveVolume(kVoiceVolume);
}

void ShowChatFrame() {
  if (IsPropsMessage()) {
    if (PropsActive()) Prop_GameDll->Rec_MSG(Msg);
    return;
  }
  std::string text = GbkRunText(Msg, kChatTextOffset, kChatTextOffset + kChatTextBytes - 1);
  Rinfo.seat = static_cast<Byte>(RelativeSeat(Rinfo.seat));

  const bool phrase = Rinfo.value(0) == kTextPhrases || Rinfo.value(0) == kVoicePhrases;
  // From the bubble on, a phrase frame's display faults are passed over.
  auto step = [phrase](auto&& fn) {
    if (!phrase) {
      fn();
      return;
    }
    try {
      fn();
    } catch (const plat::RuntimeFailure&) {
    }
  };
  if (phrase) step(RaiseBubble);
  if (Rinfo.value(0) == kVoicePhrases && Rinfo.seat != 0) step(PlayVoicePhrase);
  step([&] { NameOwnPlayer(text); });
  step([&] { text = FilterChatText(text); });
  step([&] { AddToChatLog(text); });
  step([&] { AddTickerLine(plat::CharSub(text, 0, kTickerChars)); });
  if (Rinfo.seat != 0) g_chatFlash = 8;
}

}  // namespace

void RecvFrame(FrameRing& ring) {
  const Long r = g_recvRead;
  try {
    // The frame's bytes up to the ring's end, then the rest from its start.
    const Long first = std::min<Long>(kFrameSize, kRingSize - r);
    std::copy_n(&ring(r), first, &Msg(0));
    if (first < kFrameSize) std::copy_n(&ring(0), kFrameSize - first, &Msg(first));
    ParseHeader(Msg, Rinfo);
    if (Rinfo.cmd == INS_PLAYER_NAME) AppendPlayerName();
    if (Rinfo.cmd == INS_CHAT) ShowChatFrame();
  } catch (const plat::RuntimeFailure& failure) {
    plat::Plat().MessageBox("fail jiema", "");
    plat::Plat().FailProgram(std::string("RecvFrame: fail jiema: ") + failure.what());
  }
  g_recvRead = (r + kFrameSize) % kRingSize;
}

void TakeToken() {
  // The reconnect answer is the one frame whose token the server does not mean to change.
  if (Msg(kCmdOffset) == INS_RECONNECT_RESULT) return;
  g_token(0) = Msg(kTokenOffset);
  g_token(1) = Msg(kTokenOffset + 1);
}
