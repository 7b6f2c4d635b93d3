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
  // The most Qt reads ahead of the program: beyond it the bytes stay with TCP, whose window
  // then holds the sender back.
  static constexpr qint64 kReadBufferBytes = 32 * 1024;

  QtSocket();
  ~QtSocket() override;
  QtSocket(const QtSocket&) = delete;
  QtSocket& operator=(const QtSocket&) = delete;

  void Connect(const std::string& host, int port) override;
  void Close() override;
  int State() const override { return state_; }
  void Send(const Bytes& data) override;
  std::size_t BytesWaiting() const override;
  Bytes Take(std::size_t most) override;

 private:
  // Runs an event now, or from the Qt event loop when Qt signalled it from inside one of
  // our own calls (callbacks never run inside Connect, Close or Send).
  void Deliver(std::function<void()> fn);
  void OnConnected();
  void OnError(QAbstractSocket::SocketError e);
  void OnReadyRead();
  void OnDisconnected();
  void RaisePeerClosed();

  QTcpSocket* socket_;  // deleted later: it may be destroyed from inside its own signal
  int state_ = kSockClosed;
  unsigned generation_ = 0;  // bumps on Connect and Close so stale deferred events drop
  int inCall_ = 0;
  // What Qt still held when the peer closed, and that close, reported once it is taken.
  Bytes inbox_;
  bool peerClosed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plat
