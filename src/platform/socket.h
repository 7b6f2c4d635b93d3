// The TCP client control: numbered states, an asynchronous connect, a close of its own
// that raises no event, and events delivered only by the event loop.
#pragma once

#include <cstdint>
#include <functional>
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
  kSockClosing = 8,  // the peer closed; Close() makes it 0
  kSockError = 9,    // the connection failed
};

// What a backend provides. Its callbacks must only be invoked by the event loop, never
// from inside Connect, Close or Send.
class SocketImpl {
 public:
  virtual ~SocketImpl() = default;
  virtual void Connect(const std::string& host, int port) = 0;
  virtual void Close() = 0;
  virtual int State() const = 0;
  virtual void Send(const Bytes& data) = 0;
  virtual Bytes TakeAll() = 0;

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
  // State is 0 at once; no Close event follows.
  void Close();
  int State() const;
  // Does nothing unless connected; never fails.
  void SendData(const Bytes& data);
  // All bytes that have arrived and not been taken.
  Bytes GetData();

  std::function<void(long bytesTotal)> OnDataArrival;
  std::function<void()> OnClose;    // the peer closed the connection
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
