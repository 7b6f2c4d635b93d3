// The records the program queued for the server and the scheduler has not sent yet, read
// back from the send ring in the order they were queued.
#pragma once

#include <string>
#include <vector>

#include "net/rings.h"
#include "platform/text.h"
#include "state/link_state.h"
#include "state/wire.h"

// One queued frame's header as the server would read it.
struct SentRecord {
  Integer cmd = 0;
  Byte seat = 0;
  plat::Bounded<Integer, 0, 3> value;
  std::string text;  // a chat line's text (GBK from byte 16 to its first NUL), as UTF-8
};

inline std::vector<SentRecord> QueuedRecords() {
  std::vector<SentRecord> out;
  for (Long at = g_sendRead; at != g_sendWrite; at = (at + kFrameSize) % kRingSize) {
    const auto byte = [&](int offset) { return g_sendBuf((at + offset) % kRingSize); };
    SentRecord r;
    r.cmd = static_cast<Integer>(byte(kCmdHighOffset) * 256 + byte(kCmdOffset));
    r.seat = byte(kSeatOffset);
    for (int i = 0; i <= 3; ++i)
      r.value(i) =
          static_cast<Integer>(byte(kValueOffset + 2 * i) << 8 | byte(kValueOffset + 2 * i + 1));
    plat::Bytes text;
    for (int offset = 16; offset < 216 && byte(offset) != 0; ++offset)
      text.push_back(byte(offset));
    r.text = plat::GbkToUtf8(text);
    out.push_back(r);
  }
  return out;
}
