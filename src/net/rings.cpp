// The frame rings and the socket events.
#include "net/rings.h"

#include <algorithm>

#include "net/hall_link.h"
#include "net/socks5.h"
#include "platform/failure.h"
#include "platform/platform.h"
#include "state/main_form.h"

namespace {

Long Waiting(Long read, Long write) {
  return (write + kRingSize - read) % kRingSize;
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
  plat::Plat().HoldTestCommandsWhile(ReceivedBytesWaiting);
}

Long SendBytesWaiting() {
  return Waiting(g_sendRead, g_sendWrite);
}

Long RecvRoom() {
  return kRingSize - 1 - RecvBytesWaiting();
}

bool ReceivedBytesWaiting() {
  return RecvBytesWaiting() >= kFrameSize || MainForm().Winsock1.BytesReceived() > 0;
}

void AppendToRecvRing(const Byte* data, std::size_t size) {
  if (size > static_cast<std::size_t>(RecvRoom()))
    throw plat::RuntimeFailure("receive ring: more bytes than room");
  const bool frameWaiting = RecvBytesWaiting() >= kFrameSize;
  // In at most two runs, up to the ring's end and on from its start: a byte at a time was a
  // tenth of a fuzzing run.
  for (std::size_t i = 0; i < size;) {
    const std::size_t run = std::min(size - i, static_cast<std::size_t>(kRingSize - g_recvWrite));
    std::copy_n(data + i, run, &g_recvBuf(g_recvWrite));
    i += run;
    g_recvWrite = static_cast<Long>((g_recvWrite + static_cast<Long>(run)) % kRingSize);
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

// Mended: a burst of frames, none of them wrong, filled the ring and ended the program; the
// ring now takes only what fits. The rest waits in the socket, whose bounded buffer leaves
// TCP to hold the server back.
void TakeFromSocket() {
  if (g_bGameData == 0) return;
  plat::TcpClient& sock = MainForm().Winsock1;
  if (sock.BytesReceived() == 0 || RecvRoom() == 0) return;
  const plat::Bytes bytes = sock.GetData(static_cast<std::size_t>(RecvRoom()));
  AppendToRecvRing(bytes.data(), bytes.size());
}

void Winsock1_DataArrival(long /*bytesTotal*/) {
  // The mode is taken once per arrival: bytes that follow the proxy's last reply in the
  // same arrival are the handshake's to pass on.
  if (g_bGameData != 0) {
    TakeFromSocket();
    return;
  }
  MainFormT& form = MainForm();
  // The proxy's replies are short: a buffer full of them is a broken link, and it ends.
  for (Byte b : form.Winsock1.GetData()) {
    g_proxyRecv(g_proxyRecvPos) = b;
    g_proxyRecvPos = (g_proxyRecvPos + 1) % kProxyBufSize;
    if (g_proxyRecvPos == g_proxyRecvRead) RestoreHallAndFail("handshake buffer overflow");
  }
  HandleProxyReply(g_proxyStep, g_proxyRecv, form.Winsock1);
}

// The socket reports the close only once its last byte is taken: closing it drops nothing
// the server sent.
void Winsock1_Close() {
  MainForm().Winsock1.Close();
}
