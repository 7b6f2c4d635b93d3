// The SOCKS5 handshake.
#include "net/socks5.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "net/hall_link.h"
#include "net/rings.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "services/text_numbers.h"
#include "state/link_state.h"
#include "state/main_form.h"

namespace {

constexpr plat::Ms kConnectLimitMs = 10000;
constexpr plat::Ms kConnectPollMs = 10;
constexpr plat::Ms kHandshakeLimitMs = 10000;

constexpr Byte kSocksVersion = 5;
constexpr Byte kAuthVersion = 1;
constexpr Byte kMethodNone = 0;
constexpr Byte kMethodUserPass = 2;
constexpr Byte kCmdConnect = 1;
constexpr Byte kAddrIPv4 = 1;
constexpr Byte kAddrName = 3;
constexpr Byte kAddrIPv6 = 4;

// Set while ConnectViaProxy waits for the socket; the hall's reconnect order can arrive
// in that wait.
bool connectWaiting = false;

void ArmWatchdog() {
  g_bWatchLink = true;
  g_watchLinkTicks = 0;
}

// The loss of the link is the watchdog's, and start-up leaves its tick off while a proxy
// handshake runs.
void GiveUpOnProxy(plat::TcpClient& sock) {
  sock.Close();
  ArmWatchdog();
  MainForm().TimerBong.SetEnabled(true);
}

// Counts handshakes, so that a deadline only ever concerns the handshake that set it.
unsigned handshakeNumber = 0;

// Mended: a proxy that accepted the connection and then never answered kept the client
// waiting for ever (at start-up even after the hall had gone). A handshake that has not
// reached the game server 10 s after its greeting is given up like a refused connection.
void SetHandshakeDeadline() {
  const unsigned number = handshakeNumber;
  plat::Platform& p = plat::Plat();
  p.Loop().Post(p.Now() + kHandshakeLimitMs, [number] {
    if (number != handshakeNumber || g_bGameData != 0) return;
    if (!plat::FormRegistry::Instance().IsLoaded<MainFormT>()) return;
    plat::TcpClient& sock = MainForm().Winsock1;
    if (sock.State() != plat::kSockConnected) return;
    GiveUpOnProxy(sock);
  });
}

// The socket connected within the limit. A refusal, a close or the time-out is false.
bool WaitForProxySocket(plat::TcpClient& sock) {
  connectWaiting = true;
  struct Release {
    ~Release() { connectWaiting = false; }
  } release;
  plat::Platform& p = plat::Plat();
  const plat::Ms start = p.Now();
  for (;;) {
    const int state = sock.State();
    if (state == plat::kSockConnected) return true;
    if (state != plat::kSockConnecting && state != plat::kSockResolving) return false;
    const plat::Ms elapsed = p.Now() - start;
    if (elapsed >= kConnectLimitMs) return false;
    p.Pump(std::min(kConnectPollMs, kConnectLimitMs - elapsed));
  }
}

// A text's characters one byte each, as the code page writes them; a character that
// takes two bytes there is a fault the request ignores: its byte stays 0.
void PutChars(plat::Bytes& out, const std::string& text) {
  for (char32_t cp : plat::Utf8ToCodePoints(text))
    out.push_back(plat::IsSingleByteInCodePage(cp) ? static_cast<Byte>(plat::CodePageValue(cp))
                                                   : 0);
}

Byte LengthByte(const std::string& text) {
  const std::size_t n = plat::CharCount(text);
  return n <= 255 ? static_cast<Byte>(n) : 0;
}

plat::Bytes AuthRequest() {
  plat::Bytes out{kAuthVersion, LengthByte(g_proxyUser)};
  PutChars(out, g_proxyUser);
  out.push_back(LengthByte(g_proxyPass));
  PutChars(out, g_proxyPass);
  return out;
}

// Field i (0..3) of the dotted server address; 0 when it is missing or not 0..255.
Byte AddressPart(const std::vector<std::string>& parts, std::size_t i) {
  if (i >= parts.size()) return 0;
  const std::optional<long> v = DigitsValue(parts[i], 3);
  return v && *v <= 255 ? static_cast<Byte>(*v) : 0;
}

plat::Bytes ConnectRequest() {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t dot = g_serverHost.find('.', from);
    parts.push_back(g_serverHost.substr(from, dot - from));
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  plat::Bytes out{kSocksVersion, kCmdConnect, 0, kAddrIPv4};
  for (std::size_t i = 0; i < 4; ++i)
    out.push_back(AddressPart(parts, i));
  // A negative port has no high byte; the fault leaves it 0.
  out.push_back(g_serverPort >= 0 ? static_cast<Byte>(g_serverPort / 256) : 0);
  out.push_back(static_cast<Byte>(g_serverPort & 255));
  return out;
}

Long ReplyBytes() {
  return (g_proxyRecvPos - g_proxyRecvRead + kProxyBufSize) % kProxyBufSize;
}

Byte ReplyByte(const plat::Bounded<Byte, 0, 1023>& buffer, Long k) {
  return buffer((g_proxyRecvRead + k) % kProxyBufSize);
}

bool KnownAddressType(Byte type) {
  return type == kAddrIPv4 || type == kAddrName || type == kAddrIPv6;
}

// Length of the reply awaited in step, once all of it is there; 0 while it is not. A
// CONNECT reply of an unknown address type has no knowable length: it is judged at its
// fourth byte.
Long CompleteReply(Byte step, const plat::Bounded<Byte, 0, 1023>& buffer) {
  const Long have = ReplyBytes();
  if (step != 6) return have >= 2 ? 2 : 0;
  if (have < 4) return 0;
  Long need = 0;
  switch (ReplyByte(buffer, 3)) {
    case kAddrIPv4:
      need = 4 + 4 + 2;
      break;
    case kAddrName:
      if (have < 5) return 0;
      need = 4 + 1 + ReplyByte(buffer, 4) + 2;
      break;
    case kAddrIPv6:
      need = 4 + 16 + 2;
      break;
    default:
      return 4;
  }
  return have >= need ? need : 0;
}

void Fail(const char* message, plat::TcpClient& sock) {
  plat::Plat().MessageBox(message, "");
  sock.Close();
}

void Connected(const plat::Bounded<Byte, 0, 1023>& buffer, Long replyLength,
               plat::TcpClient& sock) {
  g_bGameData = TRUE16;
  // Mended: bytes that followed the CONNECT reply in its arrival stayed in the handshake
  // buffer and were lost; they are the server's first bytes and go to the receive ring.
  plat::Bytes rest;
  for (Long k = replyLength; k < ReplyBytes(); ++k)
    rest.push_back(ReplyByte(buffer, k));
  g_proxyRecvRead = g_proxyRecvPos;
  if (!rest.empty()) AppendToRecvRing(rest.data(), rest.size());

  PostToHall(HALL_LOGGED_IN);
  MainFormT& form = MainForm();
  form.Sysmsg(0).Clear();
  form.Sysmsg(0).AddItem("连接代理服务器成功！");
  sock.SendData(plat::Bytes(g_loginFrame.begin(), g_loginFrame.end()));
  form.TimerBong.SetEnabled(true);
}

}  // namespace

void ResetProxyBuffer() {
  g_proxyRecvPos = 0;
  g_proxyRecvRead = 0;
}

// Mended: the wait for the proxy's socket had no limit and a second call could start
// another connection in the middle of it; a call while one waits now does nothing, the
// socket is closed before it connects again, and a refusal or 10 s without a connection
// close it and leave the loss to the link watchdog.
void ConnectViaProxy(plat::TcpClient& sock) {
  if (connectWaiting) return;
  ++handshakeNumber;
  ResetNetBuffers();
  g_bViaProxy = TRUE16;
  g_bGameData = 0;
  // Mended: a reply left over from an earlier handshake could be judged as this one's.
  g_proxyRecv.Fill(0);
  ResetProxyBuffer();

  sock.Close();
  sock.SetRemoteHost(g_proxyHost);
  sock.SetRemotePort(g_proxyPort);
  sock.Connect();
  if (!WaitForProxySocket(sock)) {
    GiveUpOnProxy(sock);
    return;
  }
  // A hall order handled during the wait may have switched the socket to game data; the
  // handshake owns it until the proxy has connected to the server.
  g_bGameData = 0;
  g_bConnecting = TRUE16;

  g_proxyStep = 0;
  ResetProxyBuffer();
  if (g_bViaProxy != 0) {
    g_proxyStep = 1;
    SendProxyRequest(g_proxyStep, sock);
    SetHandshakeDeadline();
  }
  ArmWatchdog();
}

void SendProxyRequest(Byte& step, plat::TcpClient& sock) {
  ResetProxyBuffer();
  plat::Bytes request;
  switch (step) {
    case 1:
      request = {kSocksVersion, 2, kMethodNone, kMethodUserPass};
      break;
    case 3:
      request = AuthRequest();
      break;
    case 5:
      request = ConnectRequest();
      break;
    default:
      return;
  }
  sock.SendData(request);
  step = static_cast<Byte>(step + 1);
}

// Mended: each arrival was judged with the bytes present so far, so a reply split over
// two arrivals failed; a reply is now judged only once all of it is there.
void HandleProxyReply(Byte& step, plat::Bounded<Byte, 0, 1023>& buffer, plat::TcpClient& sock) {
  if (step != 2 && step != 4 && step != 6) return;
  const Long length = CompleteReply(step, buffer);
  if (length == 0) return;
  const Byte b0 = ReplyByte(buffer, 0);
  const Byte b1 = ReplyByte(buffer, 1);
  switch (step) {
    case 2:
      if (b0 != kSocksVersion || (b1 != kMethodNone && b1 != kMethodUserPass)) {
        Fail("请求代理失败！", sock);
        return;
      }
      step = b1 == kMethodUserPass ? 3 : 5;
      SendProxyRequest(step, sock);
      return;
    case 4:
      if (b0 != kAuthVersion || b1 != 0) {
        Fail("代理服务器用户验证失败！", sock);
        return;
      }
      step = 5;
      SendProxyRequest(step, sock);
      return;
    default:
      // A reply of an unknown address type cannot be told from the game data after it.
      if (b0 != kSocksVersion || b1 != 0 || !KnownAddressType(ReplyByte(buffer, 3))) {
        Fail("通过代理连接主站失败！", sock);
        return;
      }
      Connected(buffer, length, sock);
  }
}
