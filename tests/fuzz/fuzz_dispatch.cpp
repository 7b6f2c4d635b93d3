// Arbitrary server frames through RecvFrame and DispatchInstruction on the laid-out main
// window, as a hostile server could send them. Input: the own seat, a byte of switches
// (props component, watching mode, small layout), then frames, each an instruction byte,
// a fill byte, a length byte and that many bytes written from the type byte on (offset 4); the rest
// of the frame holds the fill byte. Every run starts from a fresh backend and state.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "dispatch/dispatcher.h"
#include "net/recv_frame.h"
#include "net/rings.h"
#include "platform/failure.h"
#include "platform/form.h"
#include "platform/headless/headless_platform.h"
#include "props/props_component.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/program_state.h"
#include "state/table_state.h"
#include "support/table_layout.h"

namespace {

constexpr const char* kHall = "hall";
constexpr std::size_t kFirstWritten = kCmdOffset + 1;

void Prepare(plat::HeadlessPlatform& p, std::uint8_t seat, std::uint8_t switches) {
  InitProgramState();
  AddCataloguePictures(p);
  p.windows = {kHall};
  g_hallCaption = kHall;
  g_voicePath = "/nonexistent/voices/";
  LayOutMainForm((switches & 4) != 0 ? 0.78125f : 1.0f);
  custom(0).seat = seat & 15;
  Detail(0).username = "Tom";
  if ((switches & 1) != 0) {
    Prop_GameDll = std::make_unique<NullPropsComponent>();
    Prop_GameDllState = 1;
  }
  g_bWatch = (switches & 2) != 0 ? -1 : 0;
  MainForm().Winsock1.Connect();
  p.Advance(p.connectDelay);
}

void Run(plat::HeadlessPlatform& p, const std::uint8_t* data, std::size_t size) {
  Prepare(p, data[0], data[1]);
  std::size_t pos = 2;
  while (pos + 3 <= size) {
    WireFrame frame;
    frame.Fill(data[pos + 1]);
    frame(kCmdHighOffset) = 0;
    frame(kCmdOffset) = data[pos];
    const std::size_t length =
        std::min<std::size_t>({data[pos + 2], size - pos - 3, kFrameSize - kFirstWritten});
    pos += 3;
    for (std::size_t i = 0; i < length; ++i)
      frame(static_cast<int>(kFirstWritten + i)) = data[pos + i];
    pos += length;
    AppendToRecvRing(&*frame.begin(), kFrameSize);
    RecvFrame(g_recvBuf);
    DispatchInstruction(Rinfo);
    p.Advance(50);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  auto platform = std::make_unique<plat::HeadlessPlatform>();
  plat::InstallPlatform(platform.get());
  try {
    Run(*platform, data, size);
  } catch (const plat::ProgramEnded&) {
    // A frame the dispatcher could not take ends the program, as it should.
  }
  plat::FormRegistry::Instance().Clear();
  Prop_GameDll.reset();
  plat::InstallPlatform(nullptr);
  return 0;
}
