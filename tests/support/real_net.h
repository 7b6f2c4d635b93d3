// Real loopback sockets for tests that talk to real programs (SOCKS5 proxies): a POSIX
// socket behind the socket control, and the headless backend with a Pump that polls
// those sockets. Virtual time runs about five times faster than real time while
// nothing arrives, so a wait of the program's ends in reasonable real time.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

class RealNetPlatform;

class PosixSocket : public plat::SocketImpl {
 public:
  explicit PosixSocket(RealNetPlatform& p);
  ~PosixSocket() override;
  void Connect(const std::string& host, int port) override {
    Close();
    state_ = plat::kSockConnecting;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd_ < 0 || inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1 ||
        (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 &&
         errno != EINPROGRESS)) {
      Fail();
    }
  }
  void Close() override {
    ++generation_;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    state_ = plat::kSockClosed;
    inbox_.clear();
    peerClosed_ = false;
  }
  int State() const override { return state_; }
  void Send(const plat::Bytes& data) override {
    std::size_t done = 0;
    while (state_ == plat::kSockConnected && !peerClosed_ && done < data.size()) {
      const ssize_t n = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 1000);
      } else {
        return;
      }
    }
  }
  std::size_t BytesWaiting() const override { return inbox_.size(); }
  plat::Bytes Take(std::size_t most) override {
    plat::Bytes out = plat::TakeFront(inbox_, most);
    if (peerClosed_ && inbox_.empty() && !out.empty()) ReportPeerClosed();
    return out;
  }

  // For the platform's poll: a full inbox reads no more, and TCP holds the peer back.
  int Fd() const { return fd_; }
  short Wanted() const {
    if (state_ == plat::kSockConnecting) return POLLOUT;
    return state_ == plat::kSockConnected && !peerClosed_ && inbox_.size() < kInboxBytes ? POLLIN
                                                                                         : 0;
  }
  void Ready(short revents);

 private:
  void Fail() {
    state_ = plat::kSockError;
    Later([this] {
      if (onError) onError(10061, "Connection is forcefully rejected");
    });
  }
  void Later(std::function<void()> fn);
  // The close is reported once the bytes sent before it are taken.
  void ReportPeerClosed() {
    state_ = plat::kSockClosing;
    Later([this] {
      if (onPeerClosed) onPeerClosed();
    });
  }

  static constexpr std::size_t kInboxBytes = 32 * 1024;
  RealNetPlatform& platform_;
  int fd_ = -1;
  int state_ = plat::kSockClosed;
  unsigned generation_ = 0;
  plat::Bytes inbox_;
  bool peerClosed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class RealNetPlatform : public plat::HeadlessPlatform {
 public:
  std::unique_ptr<plat::SocketImpl> CreateSocket() override {
    return std::make_unique<PosixSocket>(*this);
  }
  void Pump(plat::Ms ms) override {
    const plat::Ms end = Now() + std::max<plat::Ms>(0, ms);
    do {
      PollSockets(1);
      HeadlessPlatform::Pump(std::min<plat::Ms>(kStepMs, end - Now()));
    } while (Now() < end);
  }
  // Runs the program's events until pred holds or realMs of real time have passed.
  bool RunUntil(const std::function<bool()>& pred, int realMs) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      Pump(kStepMs);
    }
    return true;
  }

  std::vector<PosixSocket*> live;

 private:
  static constexpr plat::Ms kStepMs = 5;
  void PollSockets(int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<PosixSocket*> owners;
    for (PosixSocket* s : live) {
      if (s->Fd() < 0 || s->Wanted() == 0) continue;
      fds.push_back({s->Fd(), s->Wanted(), 0});
      owners.push_back(s);
    }
    if (fds.empty()) {
      ::poll(nullptr, 0, timeoutMs);
      return;
    }
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
    for (std::size_t i = 0; i < fds.size(); ++i)
      if (fds[i].revents != 0) owners[i]->Ready(fds[i].revents);
  }
};

inline PosixSocket::PosixSocket(RealNetPlatform& p) : platform_(p) {
  platform_.live.push_back(this);
}

inline PosixSocket::~PosixSocket() {
  *alive_ = false;
  std::erase(platform_.live, this);
  Close();
}

inline void PosixSocket::Later(std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  const unsigned gen = generation_;
  platform_.Loop().Post(platform_.Now(), [this, alive, gen, fn = std::move(fn)] {
    const auto a = alive.lock();
    if (a && *a && gen == generation_) fn();
  });
}

// State changes at once; the events follow through the loop, as the control raised them.
inline void PosixSocket::Ready(short revents) {
  if (state_ == plat::kSockConnecting) {
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err != 0 || (revents & (POLLERR | POLLHUP)) != 0) {
      Fail();
      return;
    }
    state_ = plat::kSockConnected;
    Later([this] {
      if (onConnected) onConnected();
    });
    return;
  }
  std::uint8_t buffer[4096];
  const ssize_t n = ::recv(fd_, buffer, std::min(sizeof buffer, kInboxBytes - inbox_.size()), 0);
  if (n > 0) {
    inbox_.insert(inbox_.end(), buffer, buffer + n);
    Later([this, n] {
      if (onData) onData(static_cast<long>(n));
    });
  } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
    peerClosed_ = true;
    if (inbox_.empty()) ReportPeerClosed();
  }
}
