// TCP client sockets on QTcpSocket.
#include "platform/qt/qt_socket.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

#include "platform/form.h"
#include "platform/qt/qt_guard.h"

namespace plat {

namespace {

struct InCall {
  explicit InCall(int& depth) : depth_(depth) { ++depth_; }
  ~InCall() { --depth_; }
  int& depth_;
};

// The error number and text that a socket's Error event carries for a Qt socket error.
std::pair<int, std::string> ErrorFor(QAbstractSocket::SocketError e) {
  switch (e) {
    case QAbstractSocket::ConnectionRefusedError:
      return {10061, "Connection is forcefully rejected"};
    case QAbstractSocket::HostNotFoundError:
      return {11001, "Authoritative answer: Host not found"};
    case QAbstractSocket::SocketTimeoutError:
      return {10060, "Connection timed out"};
    case QAbstractSocket::RemoteHostClosedError:
      return {10054, "Connection is reset by remote side"};
    case QAbstractSocket::NetworkError:
      return {10051, "Network is unreachable"};
    default:
      return {10053, "Connection is aborted due to timeout or other failure"};
  }
}

}  // namespace

QtSocket::QtSocket() : socket_(new QTcpSocket) {
  socket_->setReadBufferSize(kReadBufferBytes);
  QObject::connect(socket_, &QTcpSocket::stateChanged, socket_,
                   [this](QAbstractSocket::SocketState s) {
                     // Only the progress of an attempt shows here; its outcome comes with
                     // the connected and error signals.
                     if (state_ != kSockResolving && state_ != kSockConnecting) return;
                     if (s == QAbstractSocket::HostLookupState) state_ = kSockResolving;
                     if (s == QAbstractSocket::ConnectingState) state_ = kSockConnecting;
                   });
  QObject::connect(socket_, &QTcpSocket::connected, socket_, [this] { OnConnected(); });
  QObject::connect(socket_, &QTcpSocket::errorOccurred, socket_,
                   [this](QAbstractSocket::SocketError e) { OnError(e); });
  QObject::connect(socket_, &QTcpSocket::readyRead, socket_, [this] { OnReadyRead(); });
  QObject::connect(socket_, &QTcpSocket::disconnected, socket_, [this] { OnDisconnected(); });
}

QtSocket::~QtSocket() {
  *alive_ = false;
  QObject::disconnect(socket_, nullptr, nullptr, nullptr);
  socket_->abort();
  if (QCoreApplication::instance() != nullptr) {
    socket_->deleteLater();
  } else {
    delete socket_;
  }
}

void QtSocket::Deliver(std::function<void()> fn) {
  // Both ways the handler runs from Qt's event dispatch, which a failure must not unwind.
  if (inCall_ == 0) {
    Guarded(fn);
    FormRegistry::Instance().Purge();
    return;
  }
  const unsigned gen = generation_;
  std::weak_ptr<bool> alive = alive_;
  QTimer::singleShot(0, socket_, [this, alive, gen, fn = std::move(fn)] {
    const auto a = alive.lock();
    if (!a || !*a || gen != generation_) return;
    Guarded(fn);
    FormRegistry::Instance().Purge();
  });
}

void QtSocket::Connect(const std::string& host, int port) {
  InCall guard(inCall_);
  ++generation_;
  {
    const QSignalBlocker quiet(socket_);
    socket_->abort();
  }
  inbox_.clear();
  peerClosed_ = false;
  const QString name = QString::fromStdString(host);
  state_ = QHostAddress(name).isNull() ? kSockResolving : kSockConnecting;
  socket_->connectToHost(name, static_cast<quint16>(port));
}

void QtSocket::Close() {
  InCall guard(inCall_);
  ++generation_;
  state_ = kSockClosed;
  inbox_.clear();
  peerClosed_ = false;
  // abort() drops what has not been sent and would signal the disconnection at once, while
  // a close of the socket's own raises no Close event.
  const QSignalBlocker quiet(socket_);
  socket_->abort();
}

void QtSocket::Send(const Bytes& data) {
  InCall guard(inCall_);
  if (state_ != kSockConnected || peerClosed_ || data.empty()) return;
  socket_->write(reinterpret_cast<const char*>(data.data()), static_cast<qint64>(data.size()));
}

std::size_t QtSocket::BytesWaiting() const {
  const qint64 inQt = state_ == kSockConnected && !peerClosed_ ? socket_->bytesAvailable() : 0;
  return inbox_.size() + static_cast<std::size_t>(inQt);
}

Bytes QtSocket::Take(std::size_t most) {
  // A read lets Qt read on from the connection; what it signals then waits for the loop.
  InCall guard(inCall_);
  Bytes out = TakeFront(inbox_, most);
  if (state_ == kSockConnected && !peerClosed_ && out.size() < most) {
    const std::size_t want =
        std::min(most - out.size(), static_cast<std::size_t>(socket_->bytesAvailable()));
    const std::size_t had = out.size();
    out.resize(had + want);
    const qint64 got =
        socket_->read(reinterpret_cast<char*>(out.data() + had), static_cast<qint64>(want));
    out.resize(had + static_cast<std::size_t>(std::max<qint64>(0, got)));
  }
  if (peerClosed_ && inbox_.empty() && !out.empty()) Deliver([this] { RaisePeerClosed(); });
  return out;
}

void QtSocket::OnConnected() {
  Deliver([this] {
    if (state_ != kSockResolving && state_ != kSockConnecting) return;
    state_ = kSockConnected;
    // The protocol sends small messages that the other side waits for.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (onConnected) onConnected();
  });
}

void QtSocket::OnError(QAbstractSocket::SocketError e) {
  Deliver([this, e] {
    // A peer that closes (or resets) a working connection is reported by OnDisconnected.
    if (state_ == kSockConnected && e == QAbstractSocket::RemoteHostClosedError) return;
    if (state_ != kSockResolving && state_ != kSockConnecting && state_ != kSockConnected) return;
    state_ = kSockError;
    auto [code, text] = ErrorFor(e);
    if (onError) onError(code, text);
  });
}

void QtSocket::OnReadyRead() {
  Deliver([this] {
    if (state_ != kSockConnected) {
      // Bytes can be signalled before a deferred connected event has run.
      if ((state_ != kSockResolving && state_ != kSockConnecting) ||
          socket_->state() != QAbstractSocket::ConnectedState) {
        return;
      }
      state_ = kSockConnected;
      if (onConnected) onConnected();
      if (state_ != kSockConnected) return;
    }
    // The bytes stay in Qt's buffer, whose bound keeps the rest with TCP, until taken.
    if (BytesWaiting() > 0 && onData) onData(static_cast<long>(BytesWaiting()));
  });
}

void QtSocket::OnDisconnected() {
  Deliver([this] {
    if (state_ != kSockConnected || peerClosed_) return;
    // What the peer sent before closing (each byte raised its arrival already) is kept
    // until the program has taken it, and only then is the close reported: it must not
    // overtake a frame that came before it.
    const QByteArray rest = socket_->readAll();
    inbox_.insert(inbox_.end(), rest.begin(), rest.end());
    peerClosed_ = true;
    if (inbox_.empty()) RaisePeerClosed();
  });
}

void QtSocket::RaisePeerClosed() {
  if (state_ != kSockConnected) return;
  state_ = kSockClosing;
  if (onPeerClosed) onPeerClosed();
}

}  // namespace plat
