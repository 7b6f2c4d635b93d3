// The link directory and what is kept in it are trusted only when they cannot have been
// prepared by someone else: a directory of another user or open to others, symbolic links
// for the directory, the lock file or a window's socket. None of them is used, and nothing
// is made where they point.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/system.h"
#include "platform/window_link.h"
#include "support/temp_dir.h"

namespace plat {
namespace {

using Outcome = InstanceLockResult::Outcome;

// The user and group id that files are given to and that the child switches to; tests that need
// this skip unless they run as root.
constexpr uid_t kOtherUser = 65534;

bool IsRoot() {
  // Compares the effective uid, which is what decides permission checks.
  return geteuid() == 0;
}

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is kept only if the variable was set, so the destructor knows whether to
    // restore it or unset it.
    if (const char* old = std::getenv(name)) saved_ = old;
    Set(value);
  }
  // Puts back the saved value, or removes the variable if it was absent before.
  ~ScopedEnv() { Set(saved_ ? saved_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const char* value) {
    if (value != nullptr) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
  }
  // Kept as a pointer, so the name has to outlive the object; every use passes a string literal.
  const char* name_;
  // Empty when the variable was unset at construction.
  std::optional<std::string> saved_;
};

class LinkDirTest : public ::testing::Test {
 public:
  // The link directory is <tmp>/link; the tests plant things there and in <tmp>/outside,
  // where nothing may appear unless the test put it there.
  std::string LinkDir() const { return tmp_.File("link"); }
  std::string Outside(const std::string& name = "") const {
    // An empty name gives the outside directory itself.
    return name.empty() ? tmp_.File("outside") : tmp_.File("outside/" + name);
  }
  const TempDir& Tmp() const { return tmp_; }

 protected:
  // The outside directory is made private and empty; tests later check that it is still empty.
  void SetUp() override { ASSERT_EQ(mkdir(Outside().c_str(), 0700), 0); }

  // Declared before the ScopedEnv members because members are initialised in declaration order,
  // and linkDir_ needs LinkDir() from tmp_; in reverse order of destruction the variables are
  // restored before the directory goes.
  TempDir tmp_{"tarmj-linkdir"};
  ScopedEnv linkDir_{"TARMJ_LINK_DIR", LinkDir().c_str()};
  // Unset so that only TARMJ_LINK_DIR picks the directory, except in the case that sets it itself.
  ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", nullptr};
};

// The lock is kept for the life of the process that took it, so each attempt runs in a
// child of its own. dropToOtherUser makes the child someone for whom root's permission
// checks apply.
InstanceLockResult LockInChild(bool dropToOtherUser = false) {
  int pipeFds[2];
  // The pipe carries the child's problem text; the outcome itself comes back as the exit status.
  if (pipe(pipeFds) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    // setgroups and setgid have to come before setuid, since once the uid is dropped the process
    // may no longer change its groups.
    if (dropToOtherUser &&
        (setgroups(0, nullptr) != 0 || setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)) {
      // 100 and 101 stand for a failed switch of user and a short write, and the parent reads
      // these as a child that did not report.
      _exit(100);
    }
    // The lock is held until the child exits, so it cannot outlast the attempt and affect later
    // calls.
    const InstanceLockResult r = AcquireInstanceLock();
    const ssize_t written = write(pipeFds[1], r.problem.data(), r.problem.size());
    // _exit skips atexit handlers and static destructors, so the child does not run the test
    // framework's teardown a second time.
    _exit(written == static_cast<ssize_t>(r.problem.size()) ? static_cast<int>(r.outcome) : 101);
  }
  // With the write end closed here, read sees end of file once the child exits; if fork failed, it
  // sees end of file at once.
  close(pipeFds[1]);
  std::string problem;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    problem.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  // A child that died from a signal, or whose status is past the last outcome's value, is reported
  // as a failure and gives an empty result.
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) > static_cast<int>(Outcome::Failed)) {
    ADD_FAILURE() << "the child did not report (status " << status << ")";
    return {};
  }
  return {static_cast<Outcome>(WEXITSTATUS(status)), problem};
}

std::string OutcomeName(Outcome o) {
  // Readable names so that a failed EXPECT shows the outcome instead of a number.
  switch (o) {
    case Outcome::Taken:
      return "taken";
    case Outcome::HeldByAnother:
      return "held by another";
    case Outcome::Failed:
      return "failed";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

bool Exists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a dangling symbolic link still counts as existing.
  return lstat(path.c_str(), &st) == 0;
}

std::string Contents(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct DirectoryCase {
  const char* name;
  // True when the case has to chown a file to kOtherUser.
  bool needsRoot;
  // Prepares the directory the program will choose and returns its path.
  std::string (*prepare)(const LinkDirTest& t);
};

class RefusedDirectory : public LinkDirTest, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(RefusedDirectory, IsNotUsedAndNothingIsMadeThroughIt) {
  // Skipped, not failed, when the chown the case relies on would not be allowed.
  if (GetParam().needsRoot && !IsRoot()) GTEST_SKIP() << "needs root to give a file away";
  const std::string dir = GetParam().prepare(*this);

  std::string problem;
  // An empty path means the directory was refused, and the problem text has to name it.
  EXPECT_EQ(LinkDirectory(&problem), "");
  EXPECT_NE(problem.find(dir), std::string::npos) << problem;
  // The lock is tried in a child, so a lock taken by mistake would not stay held in this process.
  const InstanceLockResult lock = LockInChild();
  EXPECT_EQ(OutcomeName(lock.outcome), "failed");
  EXPECT_NE(lock.problem.find(dir), std::string::npos) << lock.problem;

  LinkEndpoint table;
  EXPECT_FALSE(table.Bind("Table"));
  EXPECT_FALSE(LinkWindowExists("Table"));
  EXPECT_FALSE(Exists(dir + "/instance.lock"));
  EXPECT_FALSE(Exists(dir + "/Table"));
  // Every symbolic link case points into the outside directory, so anything made through a link
  // would show up there.
  EXPECT_TRUE(std::filesystem::is_empty(Outside())) << "something was made through the link";
}

INSTANTIATE_TEST_SUITE_P(
    LinkDir, RefusedDirectory,
    ::testing::Values(
        DirectoryCase{"AnotherUsersDirectory", true,
                      [](const LinkDirTest& t) {
                        EXPECT_EQ(mkdir(t.LinkDir().c_str(), 0700), 0);
                        // The mode is private, but the owner is someone else.
                        EXPECT_EQ(chown(t.LinkDir().c_str(), kOtherUser, kOtherUser), 0);
                        return t.LinkDir();
                      }},
        DirectoryCase{"OpenToOthers", false,
                      [](const LinkDirTest& t) {
                        EXPECT_EQ(mkdir(t.LinkDir().c_str(), 0700), 0);
                        // Others may read and enter the directory.
                        EXPECT_EQ(chmod(t.LinkDir().c_str(), 0755), 0);
                        return t.LinkDir();
                      }},
        DirectoryCase{"SymlinkToAPrivateDirectory", false,
                      [](const LinkDirTest& t) {
                        // The target is a private directory of the same user, but it is reached
                        // through a link.
                        EXPECT_EQ(symlink(t.Outside().c_str(), t.LinkDir().c_str()), 0);
                        return t.LinkDir();
                      }},
        DirectoryCase{"SymlinkToNowhere", false,
                      [](const LinkDirTest& t) {
                        // The target does not exist; the program must not create it.
                        EXPECT_EQ(symlink(t.Outside("missing").c_str(), t.LinkDir().c_str()), 0);
                        return t.LinkDir();
                      }},
        DirectoryCase{"AFile", false,
                      [](const LinkDirTest& t) {
                        // A regular file where the directory should be.
                        std::ofstream(t.LinkDir()) << "x";
                        return t.LinkDir();
                      }},
        // Without TARMJ_LINK_DIR, the directory under XDG_RUNTIME_DIR gets the same checks.
        DirectoryCase{"RuntimeDirectorysLinkSymlinked", false,
                      [](const LinkDirTest& t) {
                        // Both variables are changed here directly; the fixture's ScopedEnv
                        // members restore them after the test.
                        unsetenv("TARMJ_LINK_DIR");
                        setenv("XDG_RUNTIME_DIR", t.Tmp().Path().c_str(), 1);
                        const std::string dir = t.Tmp().File("tarmj-link");
                        EXPECT_EQ(symlink(t.Outside().c_str(), dir.c_str()), 0);
                        return dir;
                      }}),
    [](const ::testing::TestParamInfo<DirectoryCase>& info) { return info.param.name; });

// With nothing at the path, taking the lock creates the directory, mode 0700 and owned by the
// effective user, and the lock file inside it.
TEST_F(LinkDirTest, AMissingDirectoryIsMadePrivateAndTheLockTaken) {
  const InstanceLockResult lock = LockInChild();
  EXPECT_EQ(OutcomeName(lock.outcome), "taken") << lock.problem;
  struct stat st {};
  ASSERT_EQ(lstat(LinkDir().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, geteuid());
  ASSERT_EQ(lstat((LinkDir() + "/instance.lock").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

// Only a lock that another process holds means a previous instance; the lock file that
// cannot be opened or locked is a failure naming it.
TEST_F(LinkDirTest, OnlyALockHeldByAnotherProcessIsASecondInstance) {
  ASSERT_EQ(mkdir(LinkDir().c_str(), 0700), 0);
  const std::string lockPath = LinkDir() + "/instance.lock";
  {
    // flock locks belong to an open file description, so the child's own open of the same file
    // conflicts with this one.
    UniqueFd other(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_EQ(flock(other.Get(), LOCK_EX | LOCK_NB), 0);
    const InstanceLockResult held = LockInChild();
    EXPECT_EQ(OutcomeName(held.outcome), "held by another") << held.problem;
  }
  EXPECT_EQ(OutcomeName(LockInChild().outcome), "taken") << "released with its holder";

  ASSERT_EQ(unlink(lockPath.c_str()), 0);
  // A directory at the lock file's path cannot be opened as a file, which has to count as a
  // failure, not as a second instance.
  ASSERT_EQ(mkdir(lockPath.c_str(), 0700), 0);
  const InstanceLockResult notAFile = LockInChild();
  EXPECT_EQ(OutcomeName(notAFile.outcome), "failed");
  EXPECT_NE(notAFile.problem.find(lockPath), std::string::npos) << notAFile.problem;
}

TEST_F(LinkDirTest, AnUnwritableDirectoryIsAFailureNotASecondInstance) {
  // Root writes wherever it likes, so there the directory belongs to, and the lock is
  // tried by, another user.
  const bool root = IsRoot();
  // Mode 0500 allows no writes, so the lock file cannot be created.
  ASSERT_EQ(mkdir(LinkDir().c_str(), 0500), 0);
  if (root) {
    // Others get search permission on the temporary directory so the switched child can reach the
    // link directory at all.
    ASSERT_EQ(chmod(tmp_.Path().c_str(), 0711), 0);
    // The child will be the owner, so the directory passes the owner check and fails only on the
    // missing write permission.
    ASSERT_EQ(chown(LinkDir().c_str(), kOtherUser, kOtherUser), 0);
  }
  const InstanceLockResult lock = LockInChild(root);
  EXPECT_EQ(OutcomeName(lock.outcome), "failed");
  EXPECT_NE(lock.problem.find(LinkDir() + "/instance.lock"), std::string::npos) << lock.problem;
  // The problem text has to carry the system message for the permission error.
  EXPECT_NE(lock.problem.find(std::strerror(EACCES)), std::string::npos) << lock.problem;
}

TEST_F(LinkDirTest, ASymlinkedLockFileIsNotFollowed) {
  struct Case {
    const char* what;
    bool targetExists;
  };
  const Case cases[] = {{"to a missing file", false}, {"to an existing file", true}};
  ASSERT_EQ(mkdir(LinkDir().c_str(), 0700), 0);
  const std::string lockPath = LinkDir() + "/instance.lock";
  const std::string target = Outside("victim");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous round left; on the first round there is nothing, and those errors
    // are ignored.
    unlink(lockPath.c_str());
    unlink(target.c_str());
    if (c.targetExists) std::ofstream(target) << "keep";
    ASSERT_EQ(symlink(target.c_str(), lockPath.c_str()), 0);

    const InstanceLockResult lock = LockInChild();
    EXPECT_EQ(OutcomeName(lock.outcome), "failed");
    EXPECT_NE(lock.problem.find(lockPath), std::string::npos) << lock.problem;
    // A missing target must not be created, and an existing one must keep its contents.
    EXPECT_EQ(Exists(target), c.targetExists);
    if (c.targetExists) {
      EXPECT_EQ(Contents(target), "keep");
    }
  }
}

// A datagram socket bound at path, as another program would have it.
UniqueFd RawSocketAt(const std::string& path) {
  // Returns an invalid UniqueFd when bind fails; strncpy copies at most one byte fewer than the
  // array holds, so the zero-initialised path stays terminated.
  UniqueFd fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) return UniqueFd();
  return fd;
}

bool Readable(int fd, int waitMs) {
  pollfd p{fd, POLLIN, 0};
  // Waits up to waitMs for data; a timeout or an error both read as not readable.
  return poll(&p, 1, waitMs) > 0;
}

TEST_F(LinkDirTest, NothingIsSentThroughASymlinkAtAWindowsPath) {
  LinkEndpoint table;
  // Binding the table makes sure the directory exists before the link is put into it.
  ASSERT_TRUE(table.Bind("Table"));
  // A live window outside the directory, reached only through the link.
  UniqueFd elsewhere = RawSocketAt(Outside("hall"));
  ASSERT_TRUE(elsewhere.Valid());
  // The link sits at the path that window Hall would have, pointing at a live socket outside.
  ASSERT_EQ(symlink(Outside("hall").c_str(), LinkPathFor("Hall").c_str()), 0);

  EXPECT_FALSE(LinkWindowExists("Hall"));
  EXPECT_FALSE(table.Post("Hall", 0x16));
  EXPECT_FALSE(table.Send("Hall", 0x112, 0xF120, 0, 50).has_value());
  // Waiting 100 ms with nothing arriving shows that neither Post nor Send reached the outside
  // socket.
  EXPECT_FALSE(Readable(elsewhere.Get(), 100)) << "a message went through the link";
}

TEST_F(LinkDirTest, ASenderOutsideTheDirectoryIsNotAnswered) {
  LinkEndpoint table;
  ASSERT_TRUE(table.Bind("Table"));
  UniqueFd elsewhere = RawSocketAt(Outside("sender"));
  ASSERT_TRUE(elsewhere.Valid());
  sockaddr_un to{};
  to.sun_family = AF_UNIX;
  // Sends straight to the table's socket path, bypassing LinkEndpoint on the sending side.
  std::strncpy(to.sun_path, table.Path().c_str(), sizeof to.sun_path - 1);
  const std::uint8_t wantsReply[16] = {0x65, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  ASSERT_EQ(sendto(elsewhere.Get(), wantsReply, sizeof wantsReply, 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof to),
            16);
  ASSERT_TRUE(Readable(table.Fd(), 1000));
  // The message is still received, and its sender path is recorded.
  const auto in = table.ReceivePending();
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].senderPath, Outside("sender"));
  // The sender's path lies outside the directory, so the reply must not reach it.
  table.Reply(in[0], 1);
  EXPECT_FALSE(Readable(elsewhere.Get(), 100));
}

struct BindCase {
  const char* name;
  bool needsRoot;
  // Puts something at path that binding must leave as it is; target is outside the
  // directory.
  void (*plant)(const std::string& path, const std::string& target);
};

class BindRefused : public LinkDirTest, public ::testing::WithParamInterface<BindCase> {};

TEST_P(BindRefused, LeavesWhatIsAtThePath) {
  if (GetParam().needsRoot && !IsRoot()) GTEST_SKIP() << "needs root to give a file away";
  ASSERT_EQ(mkdir(LinkDir().c_str(), 0700), 0);
  const std::string path = LinkPathFor("Table");
  const std::string target = Outside("target");
  GetParam().plant(path, target);
  // The inode is noted so that any replacement at the path, not only its removal, would be caught.
  struct stat before {};
  ASSERT_EQ(lstat(path.c_str(), &before), 0);
  const bool targetBefore = Exists(target);

  LinkEndpoint table;
  EXPECT_FALSE(table.Bind("Table"));
  struct stat after {};
  ASSERT_EQ(lstat(path.c_str(), &after), 0) << "removed";
  // The same inode means Bind neither removed nor replaced what was there.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(Exists(target), targetBefore);
}

INSTANTIATE_TEST_SUITE_P(
    LinkDir, BindRefused,
    ::testing::Values(
        BindCase{"SymlinkToNowhere", false,
                 [](const std::string& path, const std::string& target) {
                   EXPECT_EQ(symlink(target.c_str(), path.c_str()), 0);
                 }},
        BindCase{"SymlinkToAStaleSocket", false,
                 [](const std::string& path, const std::string& target) {
                   EXPECT_TRUE(RawSocketAt(target).Valid());  // closed at once: nobody holds it
                   EXPECT_EQ(symlink(target.c_str(), path.c_str()), 0);
                 }},
        BindCase{"RegularFile", false,
                 [](const std::string& path, const std::string&) { std::ofstream(path) << "x"; }},
        BindCase{"AnotherUsersStaleSocket", true,
                 [](const std::string& path, const std::string&) {
                   // The temporary socket is closed at once, leaving a socket file that nobody
                   // serves, which is then given to another user.
                   EXPECT_TRUE(RawSocketAt(path).Valid());
                   EXPECT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
                 }}),
    [](const ::testing::TestParamInfo<BindCase>& info) { return info.param.name; });

}  // namespace
}  // namespace plat
