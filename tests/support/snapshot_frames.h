// The frames that rebuild a running hand: one seat's table snapshot frame (instruction 40).
#pragma once

#include <initializer_list>
#include <vector>

#include "state/wire.h"
#include "support/frame_builder.h"

// One seat's snapshot frame: its discards, head and tail counts and tile words (exposed
// codes with kind &H20, concealed ones with &H10) from byte 16 on.
inline Frame Snap(int seat, const std::vector<int>& exposed = {},
                  const std::vector<int>& concealed = {}, int head = 0, int tail = 0,
                  int discards = 0) {
  Frame f(40);
  f.Seat(seat).Extra(discards).Value(1, head).Value(3, tail);
  int offset = kBodyOffset;
  for (int code : exposed) {
    f.At(offset++, 0x20);
    f.At(offset++, code);
  }
  for (int code : concealed) {
    f.At(offset++, 0x10);
    f.At(offset++, code);
  }
  return f;
}
