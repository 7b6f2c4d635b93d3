// The frame rings and the socket events.
#include "net/rings.h"

#include <algorithm>

#include "net/hall_link.h"
#include "net/socks5.h"
#include "platform/platform.h"
#include "state/main_form.h"

namespace {

Long Waiting(Long read, Long write) {
  return (write + kRingSize - read) % kRingSize;
}

// A failure of the link, not an end of the game: the program ends as failed.
void Overflow(const char* where) {
  RestoreHallAndFail(where);
}

}  // namespace

void ResetNetBuffers() {
  g_recvRead = 0;
  g_recvWrite = 0;
  g_sendRead = 0;
  g_sendWrite = 0;
}

void DropPartialFrame() {
  const Long partial = RecvBytesWaiting() % kFrameSize;
  g_recvWrite = (g_recvWrite + kRingSize - partial) % kRingSize;
}

Long RecvBytesWaiting() {
  return Waiting(g_recvRead, g_recvWrite);
}

void HoldTestCommandsForReceivedFrames() {
  plat::Plat().HoldTestCommandsWhile([] { return RecvBytesWaiting() >= kFrameSize; });
}

Long SendBytesWaiting() {
  return Waiting(g_sendRead, g_sendWrite);
}

void AppendToRecvRing(const Byte* data, std::size_t size) {
  const bool frameWaiting = RecvBytesWaiting() >= kFrameSize;
  // In runs, each up to the ring's end or to the byte that meets the read position (where
  // it overflows, as a byte at a time would): a byte at a time was a tenth of a fuzzing run.
  for (std::size_t i = 0; i < size;) {
    const Long toEnd = kRingSize - g_recvWrite;
    const Long toRead = ((g_recvRead - g_recvWrite - 1) % kRingSize + kRingSize) % kRingSize + 1;
    const std::size_t run =
        std::min({size - i, static_cast<std::size_t>(toEnd), static_cast<std::size_t>(toRead)});
    std::copy_n(data + i, run, &g_recvBuf(g_recvWrite));
    i += run;
    g_recvWrite = static_cast<Long>((g_recvWrite + static_cast<Long>(run)) % kRingSize);
    if (g_recvWrite == g_recvRead) Overflow("receive ring overflow");
  }
  g_bDataArrived = true;
  // A first arrival starts the receive task's period afresh, so the rest of a frame split
  // over two arrivals has a tick to come in before the task looks. Mended: every arrival
  // did so, and frames arriving more often than the period pushed the task back again and
  // again until the ring overflowed; an arrival no longer delays a frame already waiting.
  if (!frameWaiting) g_recvTicks = 0;
}

// Mended: the send ring had no bound, so a 129th waiting frame overwrote unsent ones; a
// frame that would reach unsent data is now dropped instead.
bool AppendToSendRing(const WireFrame& frame) {
  if (SendBytesWaiting() + kFrameSize >= kRingSize) return false;
  for (Byte b : frame) {
    g_sendBuf(g_sendWrite) = b;
    g_sendWrite = (g_sendWrite + 1) % kRingSize;
  }
  return true;
}

void Winsock1_DataArrival(long /*bytesTotal*/) {
  MainFormT& form = MainForm();
  const plat::Bytes bytes = form.Winsock1.GetData();
  // The mode is taken once per arrival: bytes that follow the proxy's last reply in the
  // same arrival are the handshake's to pass on.
  if (g_bGameData != 0) {
    AppendToRecvRing(bytes.data(), bytes.size());
    return;
  }
  for (Byte b : bytes) {
    g_proxyRecv(g_proxyRecvPos) = b;
    g_proxyRecvPos = (g_proxyRecvPos + 1) % kProxyBufSize;
    if (g_proxyRecvPos == g_proxyRecvRead) Overflow("handshake buffer overflow");
  }
  HandleProxyReply(g_proxyStep, g_proxyRecv, form.Winsock1);
}

void Winsock1_Close() {
  MainForm().Winsock1.Close();
}
