// TCP client sockets on QTcpSocket, with the states and events of plat::TcpClient.
#pragma once

#include <QAbstractSocket>
#include <functional>
#include <memory>

#include "platform/socket.h"

class QTcpSocket;

namespace plat {

class QtSocket : public SocketImpl {
 public:
  QtSocket();
  ~QtSocket() override;
  QtSocket(const QtSocket&) = delete;
  QtSocket& operator=(const QtSocket&) = delete;

  void Connect(const std::string& host, int port) override;
  void Close() override;
  int State() const override { return state_; }
  void Send(const Bytes& data) override;
  Bytes TakeAll() override;

 private:
  // Runs an event now, or from the Qt event loop when Qt signalled it from inside one of
  // our own calls (callbacks never run inside Connect, Close or Send).
  void Deliver(std::function<void()> fn);
  void OnConnected();
  void OnError(QAbstractSocket::SocketError e);
  void OnReadyRead();
  void OnDisconnected();
  void ReadAvailable();

  QTcpSocket* socket_;  // deleted later: it may be destroyed from inside its own signal
  int state_ = kSockClosed;
  unsigned generation_ = 0;  // bumps on Connect and Close so stale deferred events drop
  int inCall_ = 0;
  Bytes inbox_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plat
