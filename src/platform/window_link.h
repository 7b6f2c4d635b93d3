// The window link to the hall: top-level windows found by caption and the messages they
// exchange, carried by Unix datagram sockets in one directory.
//
// Protocol (the stand-in hall and outside tests speak it too):
// - Directory: $TARMJ_LINK_DIR, else $XDG_RUNTIME_DIR/tarmj-link, else
//   /tmp/tarmj-link-<uid>; created with mode 0700.
// - A window takes part by binding a datagram socket at <directory>/<escaped caption>:
//   the caption's UTF-8 bytes, every byte outside A-Z a-z 0-9 . _ - written as %XX.
// - A window exists when a datagram socket at its path accepts a connect.
// - Every datagram is 16 bytes: message, wParam, lParam, flags, each an unsigned 32-bit
//   little-endian number. Flags bit 0: the sender waits for a reply.
// - A reply goes to the sender's address: message 0xFFFFFFFF, wParam = result, lParam 0,
//   flags 0. A sender waits for it at most 2 s.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct LinkMessage {
  std::uint32_t message = 0;
  std::uint32_t wParam = 0;
  std::uint32_t lParam = 0;
  std::uint32_t flags = 0;
};

constexpr std::uint32_t kLinkReplyWanted = 1;
constexpr std::uint32_t kLinkReplyMessage = 0xFFFFFFFFu;
constexpr int kLinkReplyTimeoutMs = 2000;

std::string LinkDirectory();  // created (0700) when missing
std::string LinkEscapeCaption(const std::string& caption);
std::string LinkPathFor(const std::string& caption);

// True when a window with this caption is bound and alive (a stale file counts as absent).
bool LinkWindowExists(const std::string& caption);

struct LinkIncoming {
  LinkMessage msg;
  std::string senderPath;  // where a reply goes; empty when the sender is unbound
};

// One window's end of the link. Not copyable; the socket file is removed on Unbind and
// on destruction.
class LinkEndpoint {
 public:
  LinkEndpoint() = default;
  ~LinkEndpoint();
  LinkEndpoint(const LinkEndpoint&) = delete;
  LinkEndpoint& operator=(const LinkEndpoint&) = delete;

  // Binds at the caption's path, replacing a stale file. False when another live window
  // holds the caption or the socket cannot be made.
  bool Bind(const std::string& caption);
  void Unbind();
  bool IsBound() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  const std::string& Caption() const { return caption_; }
  const std::string& Path() const { return path_; }

  // Datagrams that have arrived, without blocking (including ones set aside while Send
  // waited for its reply). Replies that arrive late are dropped.
  std::vector<LinkIncoming> ReceivePending();
  void Reply(const LinkIncoming& to, std::uint32_t result);

  // Post: false when the window is not found. Send: the reply's wParam, or nullopt when
  // the window is not found or does not answer within timeoutMs. While Send waits nothing
  // else is delivered; other datagrams are kept for ReceivePending.
  bool Post(const std::string& caption, std::uint32_t message, std::uint32_t wParam = 0,
            std::uint32_t lParam = 0);
  std::optional<std::uint32_t> Send(const std::string& caption, std::uint32_t message,
                                    std::uint32_t wParam = 0, std::uint32_t lParam = 0,
                                    int timeoutMs = kLinkReplyTimeoutMs);

 private:
  bool SendTo(const std::string& path, const LinkMessage& m);
  int fd_ = -1;
  std::string caption_;
  std::string path_;
  std::deque<LinkIncoming> setAside_;
};

}  // namespace plat
