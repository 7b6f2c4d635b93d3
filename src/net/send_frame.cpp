// Frame building and sending.
#include "net/send_frame.h"

#include <string>

#include "net/rings.h"
#include "platform/text.h"
#include "state/link_state.h"
#include "state/table_state.h"

namespace {

constexpr std::size_t kChatMaxChars = 100;
constexpr int kChatTextOffset = 16;
constexpr int kChatTextEnd = 216;  // 100 characters take at most 200 bytes
// Instruction 1: the four bytes that carry a tile each as suit * 10 + rank.
constexpr int kKouTilesOffset = 8;
constexpr int kKouTiles = 4;

void Queue(const WireFrame& frame) {
  AppendToSendRing(frame);
  g_bSendPending = true;
  g_sendTicks = 0;
}

void StampToken(WireFrame& frame) {
  frame(kTokenOffset) = g_token(0);
  frame(kTokenOffset + 1) = g_token(1);
}

// False: no text, nothing to send.
bool WriteChatText(WireFrame& frame) {
  if (g_chatText.empty()) return false;
  if (plat::CharCount(g_chatText) > kChatMaxChars)
    g_chatText = plat::CharSub(g_chatText, 0, kChatMaxChars);
  const plat::Bytes gbk = plat::Utf8ToGbk(g_chatText);
  for (std::size_t i = 0; i < gbk.size() && kChatTextOffset + static_cast<int>(i) < kChatTextEnd;
       ++i)
    frame(kChatTextOffset + static_cast<int>(i)) = gbk[i];
  g_chatText.clear();
  return true;
}

// 15 (红中 as suit 1, rank 5) travels as 0x15: the ordinary tile code.
void WriteKouTilesAsCodes(WireFrame& frame) {
  for (int i = kKouTilesOffset; i < kKouTilesOffset + kKouTiles; ++i) {
    const int b = frame(i);
    const int code = b / 10 * 16 + b % 10;
    // A byte above 159 has no such form; it stays as it is.
    if (code <= 255) frame(i) = static_cast<Byte>(code);
  }
}

}  // namespace

void SendInstruction(InstrRecord& rec) {
  WireFrame frame;
  // A negative instruction number has no high byte; it stays 0.
  if (rec.cmd >= 0) frame(kCmdHighOffset) = static_cast<Byte>(rec.cmd / 256);
  frame(kCmdOffset) = static_cast<Byte>(rec.cmd & 255);
  frame(kTypeOffset) = rec.type;
  frame(kSeatOffset) = rec.seat;
  frame(kExtraOffset) = rec.extra;
  for (int i = 0; i <= 3; ++i) {
    const auto v = static_cast<std::uint16_t>(rec.value(i));
    frame(kValueOffset + 2 * i) = static_cast<Byte>(v >> 8);
    frame(kValueOffset + 2 * i + 1) = static_cast<Byte>(v & 255);
  }
  switch (frame(kCmdOffset)) {
    case CMD_CHAT:
      if (!WriteChatText(frame)) return;
      break;
    case CMD_ACTION:
      frame(kMeldSplitOffset) = g_meldSplit;
      g_meldSplit = 0;
      break;
    case CMD_KOU:
      WriteKouTilesAsCodes(frame);
      break;
    default:
      break;
  }
  StampToken(frame);
  Queue(frame);
}

void QueueFrame(WireFrame& frame) {
  StampToken(frame);
  Queue(frame);
}
