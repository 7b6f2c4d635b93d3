// Arbitrary byte streams through the socket's data event, RecvFrame and the SOCKS5 reply
// handling. Input: a mode byte (game data, or the handshake awaiting the reply of step 2,
// 4 or 6), the own seat, a byte of switches, then arrivals, each a length byte and that
// many bytes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "net/recv_frame.h"
#include "net/rings.h"
#include "net/socks5.h"
#include "platform/headless/headless_platform.h"
#include "props/props_component.h"
#include "services/sound.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "wiring/program_state.h"

namespace {

constexpr const char* kHall = "hall";

plat::HeadlessPlatform& Platform() {
  static plat::HeadlessPlatform* p = [] {
    auto* platform = new plat::HeadlessPlatform;
    plat::InstallPlatform(platform);
    return platform;
  }();
  return *p;
}

void Prepare(plat::HeadlessPlatform& p, std::uint8_t mode, std::uint8_t seat,
             std::uint8_t switches) {
  InitProgramState();
  p.messageBoxes.clear();
  p.hallReceived.clear();
  p.sound.log.clear();
  p.sleeps.clear();
  p.connectAttempts.clear();
  p.windows = {kHall};
  g_hallCaption = kHall;
  g_voicePath = "/nonexistent/voices/";
  InitDirectSound();
  custom(0).seat = seat & 15;
  Detail(0).username = "Tom";
  Detail(0).nameTag = "VIP";
  for (int i = 1; i <= 3; ++i) {
    Detail(i).voiceDialect = (switches & 8) != 0 ? "../x" : "sc";
    Detail(i).voiceCode = "01";
  }
  g_bSpeakBox = (switches & 1) != 0 ? -1 : 0;
  g_bSound = (switches & 2) != 0 ? -1 : 0;
  if ((switches & 4) != 0) {
    Prop_GameDll = std::make_unique<NullPropsComponent>();
    Prop_GameDllState = 1;
  }
  MainFormT& form = MainForm();
  form.SetWindowState((switches & 16) != 0 ? 1 : 0);
  form.Sysmsg(0).Clear();
  form.Sysmsg(1).Clear();
  form.Winsock1.Close();
  form.Winsock1.Connect();
  p.Advance(p.connectDelay);
  p.LastSocket().sent.clear();
  p.LastSocket().sends.clear();
  if (mode % 4 != 0) {
    g_bGameData = 0;
    g_proxyStep = static_cast<Byte>(2 * (mode % 4));
    ResetProxyBuffer();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  plat::HeadlessPlatform& p = Platform();
  Prepare(p, data[0], data[1], data[2]);
  plat::HeadlessSocket& peer = p.LastSocket();
  std::size_t pos = 3;
  try {
    while (pos < size) {
      const std::size_t length = std::min<std::size_t>(1 + 2 * data[pos], size - pos - 1);
      ++pos;
      peer.PeerSend(plat::Bytes(data + pos, data + pos + length));
      pos += length;
      p.RunPending();
      while (g_bGameData != 0 && RecvBytesWaiting() >= kFrameSize) {
        RecvFrame(g_recvBuf);
        TakeToken();
      }
    }
  } catch (const plat::ProgramEnded&) {
    // The handshake buffer overflowed: the program ends, as it should.
  }
  return 0;
}
