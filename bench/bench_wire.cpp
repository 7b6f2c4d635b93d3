// The cost of the wire link per frame: parsing one received frame (a game frame, and a
// chat frame with its text, names and ticker), and building one frame to send.
#include <benchmark/benchmark.h>

#include "net/recv_frame.h"
#include "net/rings.h"
#include "net/send_frame.h"
#include "platform/form.h"
#include "platform/headless/headless_platform.h"
#include "platform/text.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "wiring/program_state.h"

namespace {

// The headless backend and the main window, for as long as one benchmark runs.
class Table {
 public:
  Table() {
    plat::InstallPlatform(&platform_);
    InitProgramState();
    MainForm();
  }
  ~Table() {
    plat::FormRegistry::Instance().Clear();
    plat::InstallPlatform(nullptr);
  }

 private:
  plat::HeadlessPlatform platform_;
};

// Puts one frame at the head of the receive ring.
void PlaceFrame(const WireFrame& f) {
  for (int i = 0; i < kFrameSize; ++i)
    g_recvBuf(i) = f(i);
}

void ParseReceived(benchmark::State& state, const WireFrame& frame) {
  Table table;
  Detail(0).username = "Tom";
  PlaceFrame(frame);
  for (auto _ : state) {
    g_recvRead = 0;
    g_recvWrite = kFrameSize;
    RecvFrame(g_recvBuf);
    benchmark::DoNotOptimize(Rinfo);
  }
}

void BM_RecvGameFrame(benchmark::State& state) {
  WireFrame f;
  f(kCmdOffset) = INS_OPERATION;
  f(kSeatOffset) = 2;
  f(kValueOffset + 1) = 8;
  f(kTokenOffset) = 0xAB;
  ParseReceived(state, f);
}
BENCHMARK(BM_RecvGameFrame);

void BM_RecvChatFrame(benchmark::State& state) {
  WireFrame f;
  f(kCmdOffset) = INS_CHAT;
  f(kSeatOffset) = 4;
  f(kValueOffset + 1) = 5;
  int at = kBodyOffset;
  for (Byte b : plat::Utf8ToGbk("Ann对Tom说: 今天手气不错，再来一局吧！"))
    f(at++) = b;
  ParseReceived(state, f);
}
BENCHMARK(BM_RecvChatFrame);

void BM_SendDiscard(benchmark::State& state) {
  Table table;
  InstrRecord rec;
  rec.cmd = CMD_DISCARD;
  rec.seat = 4;
  rec.value(3) = 0x4045;
  for (auto _ : state) {
    g_sendRead = 0;
    g_sendWrite = 0;
    SendInstruction(rec);
    benchmark::DoNotOptimize(g_sendBuf);
  }
}
BENCHMARK(BM_SendDiscard);

}  // namespace
