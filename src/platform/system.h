// Small services of the operating system.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The directory that holds the running executable (no trailing slash).
std::string ExecutableFolder();

// Joins the arguments after the program name with single blanks: start-up reads the hall's
// command line as one text, however it was split into arguments.
std::string JoinCommandLine(const std::vector<std::string>& argsAfterProgramName);

// What became of an attempt at the one-instance lock. Converts to true only when the lock
// is ours.
struct InstanceLockResult {
  enum class Outcome { Taken, HeldByAnother, Failed };
  Outcome outcome = Outcome::Failed;
  std::string problem;  // when Failed: the path and what went wrong
  explicit operator bool() const { return outcome == Outcome::Taken; }
};

// Takes the one-instance lock (instance.lock in the link directory). HeldByAnother only
// when another live process holds it; anything else that keeps the lock from being taken
// (an unusable link directory, a lock file that cannot be opened or locked) is Failed. The
// lock is released when the process ends, also after a crash.
InstanceLockResult AcquireInstanceLock();

// Owns a file descriptor and closes it when it goes.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

// What a file operation makes of a symbolic link at the path itself (links among the
// folders above it are always followed).
enum class LinkAtPath { Followed, Absent };

// The whole content of a regular file of at most maxBytes. nullopt when it cannot be opened
// or read or is bigger; *error (when given) then holds the errno, EFBIG for a file too big.
// Anything else at the path (a pipe, a device, a socket, a folder), and a link with
// LinkAtPath::Absent, reads as absent (ENOENT): nothing is opened that could block the
// reader or read from somewhere else.
std::optional<std::vector<std::uint8_t>> ReadFileLimited(const std::string& path,
                                                         std::size_t maxBytes, int* error = nullptr,
                                                         LinkAtPath links = LinkAtPath::Followed);

// The same file as ReadFileLimited reads, handed to piece a buffer at a time, so that a
// caller going through it once never holds all of it. false (and *error) where
// ReadFileLimited gives nullopt; a file that grows past maxBytes fails after some pieces
// were given. *sizeHint (when given) gets the file's size before the first piece.
bool ReadFileInPieces(const std::string& path, std::size_t maxBytes, int* error, LinkAtPath links,
                      const std::function<void(const std::uint8_t*, std::size_t)>& piece,
                      std::size_t* sizeHint = nullptr);

}  // namespace plat
