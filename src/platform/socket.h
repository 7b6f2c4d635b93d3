// The TCP client control: numbered states, an asynchronous connect, a close of its own
// that raises no event, and events delivered only by the event loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class Form;
using Bytes = std::vector<std::uint8_t>;

// Socket states by number: the game code compares State() with these values.
enum SocketState : int {
  kSockClosed = 0,
  kSockOpen = 1,
  kSockResolving = 4,
  kSockConnecting = 6,
  kSockConnected = 7,
  kSockClosing = 8,  // the peer closed and its last byte was taken; Close() makes it 0
  kSockError = 9,    // the connection failed
};

// What a backend provides. Its callbacks must only be invoked by the event loop, never
// from inside Connect, Close, Send or Take. Bytes a backend holds untaken are bounded where
// the peer is real, so that TCP holds the peer back rather than the program's memory growing.
// The peer's close is reported (the state to 8, then onPeerClosed) only once the last byte
// it sent before closing has been taken, and until then the state stays 7.
// Up to `most` bytes from the front of `held`, moved out, oldest first: a backend's take from
// the bytes it holds.
Bytes TakeFront(Bytes& held, std::size_t most);

class SocketImpl {
 public:
  virtual ~SocketImpl() = default;
  virtual void Connect(const std::string& host, int port) = 0;
  virtual void Close() = 0;
  virtual int State() const = 0;
  virtual void Send(const Bytes& data) = 0;
  // Bytes that have arrived and not been taken.
  virtual std::size_t BytesWaiting() const = 0;
  // Up to `most` of them, oldest first; the rest wait for a later take.
  virtual Bytes Take(std::size_t most) = 0;

  std::function<void(long bytes)> onData;
  std::function<void()> onPeerClosed;
  std::function<void()> onConnected;
  std::function<void(int code, const std::string& text)> onError;
};

class TcpClient {
 public:
  TcpClient(Form& owner, std::string name, std::unique_ptr<SocketImpl> impl);
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& RemoteHost() const { return host_; }
  void SetRemoteHost(const std::string& h) { host_ = h; }
  int RemotePort() const { return port_; }
  void SetRemotePort(int p) { port_ = p; }

  // Asynchronous: resolves the host and connects; State goes to 7, or to 9 on failure.
  void Connect();
  // State is 0 at once; no Close event follows. Bytes not yet taken go with the connection.
  void Close();
  int State() const;
  // Does nothing unless connected; never fails.
  void SendData(const Bytes& data);
  // Bytes that have arrived and not been taken.
  std::size_t BytesReceived() const;
  // Up to `most` of those bytes, oldest first; the rest stay for a later call.
  Bytes GetData(std::size_t most = std::numeric_limits<std::size_t>::max());

  // Raised when bytes arrive, not again for bytes that wait untaken.
  std::function<void(long bytesTotal)> OnDataArrival;
  // The peer closed the connection: raised once every byte it sent before has been taken.
  std::function<void()> OnClose;
  std::function<void()> OnConnect;  // the connection is up
  std::function<void(int code, const std::string& text)> OnError;

  SocketImpl& Impl() { return *impl_; }
  void Detach();  // the owner form is gone: no event is delivered any more

 private:
  Form* owner_;
  std::string name_;
  std::string host_;
  int port_ = 0;
  std::unique_ptr<SocketImpl> impl_;
};

}  // namespace plat
