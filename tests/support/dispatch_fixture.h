// The fixture of dispatcher tests: the wire-link fixture on the laid-out main window, and
// frames handed on the way the receive task does it (the ring, RecvFrame, then
// DispatchInstruction with Rinfo).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "net/recv_frame.h"
#include "net/rings.h"
#include "support/frame_builder.h"
#include "support/link_fixture.h"
#include "support/table_fixture.h"

class DispatchTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    AddCataloguePictures(P());
    LayOutMainForm();
  }
  static void Dispatch(const Frame& f) {
    const plat::Bytes bytes = f.ToBytes();
    AppendToRecvRing(bytes.data(), bytes.size());
    RecvFrame(g_recvBuf);
    DispatchInstruction(Rinfo);
  }
  // What an image shows ("GIF/401"), "" for nothing.
  static std::string PictureOf(const plat::Image& image) {
    return image.GetPicture() ? image.GetPicture()->Key() : "";
  }
  // The messages posted to the hall (not the window commands sent to it), in order.
  std::vector<std::uint32_t> HallPosts() const {
    std::vector<std::uint32_t> out;
    for (const plat::HallMessage& m : platform->hallReceived)
      if (!m.sent) out.push_back(m.msg);
    return out;
  }
};
