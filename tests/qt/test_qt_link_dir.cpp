// The program with a link directory or lock file it must not trust: start-up fails at once,
// says why on standard error, connects nowhere and makes nothing in or through the
// directory (a second-instance message would instead wait for the player).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <filesystem>
#include <set>
#include <string>

#include "platform/system.h"
#include "support/temp_dir.h"

namespace {

// The names of the directory's direct entries, held as a set so that before and after can be
// compared regardless of order. directory_iterator throws if the directory cannot be opened, and
// both cases create it.
std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

// The name also becomes the suffix of the test's name, through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct RefusedCase {
  const char* name;
  // Prepares <tmp>/link, with <tmp>/outside for anything a link may point at; returns the
  // path the error line must name.
  std::string (*prepare)(const TempDir& tmp);
};

class QtRefusedLink : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(QtRefusedLink, StartUpFailsWithAReason) {
  TempDir tmp("tarmj-qt-linkdir");
  ASSERT_EQ(mkdir(tmp.File("outside").c_str(), 0700), 0);
  // The snapshot is taken after prepare, so entries the case itself made, such as the symlink,
  // count as already there.
  const std::string named = GetParam().prepare(tmp);
  const std::set<std::string> before = Entries(tmp.File("link"));
  // A local server whose port goes into the command line. It only watches whether start-up goes on
  // to connect.
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("TARMJ_LINK_DIR", QString::fromStdString(tmp.File("link")));
  program.setProcessEnvironment(env);
  // The %1 in the $-separated argument takes the server's port, so a start-up that went past the
  // link check would connect to this server.
  program.start(QString::fromStdString(plat::ExecutableFolder() + "/tarmj"),
                {QStringLiteral("tester$secret$127.0.0.1$%1$一号桌$0$$1080$$$0$$$0$0$")
                     .arg(server.serverPort())});
  ASSERT_TRUE(program.waitForStarted(5000));
  const bool ended = program.waitForFinished(10000);
  // A program still running after ten seconds is killed before the assertion, so it does not
  // outlive the test.
  if (!ended) program.kill();
  ASSERT_TRUE(ended) << "still running: a message box, or no failure at all";

  const std::string err = program.readAllStandardError().toStdString();
  EXPECT_NE(err.find("tarmj: "), std::string::npos) << err;
  EXPECT_NE(err.find(named), std::string::npos) << err;
  // A timeout of zero only checks for a connection that has already come, without waiting.
  EXPECT_FALSE(server.waitForNewConnection(0)) << "start-up went on to connect";
  // The symlink's target is never created, so anything written through the lock file would show up
  // here.
  EXPECT_TRUE(std::filesystem::is_empty(tmp.File("outside")));
  EXPECT_EQ(Entries(tmp.File("link")), before) << "something was made in the directory";
}

INSTANTIATE_TEST_SUITE_P(
    LinkDir, QtRefusedLink,
    ::testing::Values(RefusedCase{"DirectoryOpenToOthers",
                                  [](const TempDir& tmp) {
                                    // It is made 0700 and then changed to 0755, so the result does
                                    // not depend on the umask: the directory ends up readable and
                                    // searchable by others.
                                    EXPECT_EQ(mkdir(tmp.File("link").c_str(), 0700), 0);
                                    EXPECT_EQ(chmod(tmp.File("link").c_str(), 0755), 0);
                                    return tmp.File("link");
                                  }},
                      RefusedCase{"SymlinkedLockFile",
                                  [](const TempDir& tmp) {
                                    // The directory itself is private, but its lock file is a
                                    // symlink to a path in outside that does not exist.
                                    EXPECT_EQ(mkdir(tmp.File("link").c_str(), 0700), 0);
                                    EXPECT_EQ(symlink(tmp.File("outside/victim").c_str(),
                                                      tmp.File("link/instance.lock").c_str()),
                                              0);
                                    return tmp.File("link/instance.lock");
                                  }}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
