// The executable's folder, the command line, the one-instance lock and whole-file reads.
#include "platform/system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/window_link.h"

namespace plat {

void UniqueFd::Reset(int fd) {
  // close() is not retried on EINTR: on Linux the descriptor is gone either way.
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

std::string ExecutableFolder() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return ".";
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      break;
    }
    // The link may have been cut short; try again with room to spare.
    buffer.resize(buffer.size() * 2);
  }
  const std::size_t slash = buffer.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return buffer.substr(0, slash);
}

std::string JoinCommandLine(const std::vector<std::string>& argsAfterProgramName) {
  std::string line;
  for (std::size_t i = 0; i < argsAfterProgramName.size(); ++i) {
    if (i > 0) line += ' ';
    line += argsAfterProgramName[i];
  }
  return line;
}

InstanceLockResult AcquireInstanceLock() {
  using Outcome = InstanceLockResult::Outcome;
  // The descriptor stays open until the process ends; the kernel drops the lock then, so a
  // crashed instance never leaves it behind.
  static std::mutex mutex;
  static UniqueFd lockFd;
  static pid_t holder = 0;
  std::lock_guard<std::mutex> guard(mutex);
  // flock() locks belong to the open file description, so a second open here would collide
  // with our own lock.
  if (lockFd.Valid() && holder == getpid()) return {Outcome::Taken, {}};
  // A child made by fork inherits the descriptor, but the lock is its parent's: let go of
  // the copy (the parent's lock stays) and ask as the process it is.
  lockFd.Reset();
  std::string dirPath, problem;
  const UniqueFd dir = OpenLinkDirectory(&dirPath, &problem);
  if (!dir.Valid()) return {Outcome::Failed, problem};
  // Opened relative to the checked directory and never through a symbolic link: O_CREAT
  // would otherwise make the file wherever a link at this name pointed.
  const std::string path = dirPath + "/instance.lock";
  auto fail = [&path](const std::string& why) {
    return InstanceLockResult{Outcome::Failed, "instance lock " + path + ": " + why};
  };
  UniqueFd fd(openat(dir.Get(), "instance.lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.Valid()) {
    if (errno == ELOOP) return fail("a symbolic link");
    return fail(std::strerror(errno));
  }
  struct stat st {};
  if (fstat(fd.Get(), &st) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  while (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return {Outcome::HeldByAnother, {}};
    if (errno != EINTR) return fail(std::strerror(errno));
  }
  lockFd = std::move(fd);
  holder = getpid();
  return {Outcome::Taken, {}};
}

bool ReadFileInPieces(const std::string& path, std::size_t maxBytes, int* error, LinkAtPath links,
                      const std::function<void(const std::uint8_t*, std::size_t)>& piece,
                      std::size_t* sizeHint) {
  auto fail = [error](int err) {
    if (error != nullptr) *error = err;
    return false;
  };
  const bool noLinks = links == LinkAtPath::Absent;
  // Mended: a pipe at the path was opened first and looked at after, which blocked the
  // program until a writer came; a device was read as a file. Only a regular file is opened,
  // without blocking and without following a refused link in case the path changed since.
  struct stat st {};
  if ((noLinks ? lstat(path.c_str(), &st) : stat(path.c_str(), &st)) != 0) return fail(errno);
  if (!S_ISREG(st.st_mode)) return fail(ENOENT);
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (noLinks) flags |= O_NOFOLLOW;
  UniqueFd fd(open(path.c_str(), flags));
  if (!fd.Valid()) return fail(errno == ELOOP && noLinks ? ENOENT : errno);
  if (fstat(fd.Get(), &st) != 0) return fail(errno);
  if (!S_ISREG(st.st_mode)) return fail(ENOENT);
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return fail(EFBIG);
  if (sizeHint != nullptr) *sizeHint = static_cast<std::size_t>(st.st_size);
  // The size is checked again while reading: the file may grow.
  std::uint8_t chunk[65536];
  std::size_t total = 0;
  for (;;) {
    const ssize_t n = read(fd.Get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
    if (total > maxBytes) return fail(EFBIG);
    piece(chunk, static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> ReadFileLimited(const std::string& path,
                                                         std::size_t maxBytes, int* error,
                                                         LinkAtPath links) {
  std::vector<std::uint8_t> bytes;
  std::size_t size = 0;
  const bool read = ReadFileInPieces(
      path, maxBytes, error, links,
      [&bytes, &size](const std::uint8_t* data, std::size_t n) {
        if (bytes.empty()) bytes.reserve(size);
        bytes.insert(bytes.end(), data, data + n);
      },
      &size);
  if (!read) return std::nullopt;
  return bytes;
}

}  // namespace plat
