// The Qt backend of the platform: a monotonic clock, the Qt event loop driving ours, windows,
// pictures from the Qt resources, sound, sockets and the hall's window link.
//
// Make the QApplication first: the platform arms a Qt timer for the loop's next event as
// soon as it exists, so timers run in every Qt event loop (Run, message boxes, Pump).
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/qt_sound.h"
#include "platform/window_link.h"

namespace plat {

class QtTestControl;
class WebEngineLoader;

class QtPlatform : public Platform {
 public:
  // The command-line arguments after the program name.
  explicit QtPlatform(std::vector<std::string> args);
  ~QtPlatform() override;
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  // Runs the Qt event loop until the application quits.
  int Run();

  // Pictures that the resources do not hold (tests, until the resources exist). The key is
  // "<type>/<id>" for ResourcePicture and "window/<name>" for NamedPicture.
  void AddPicture(const std::string& key, QImage image);
  // The web engine module at another path (tests: one that is missing), and whether the
  // engine has been loaded.
  void UseWebModule(const std::string& path);
  bool WebEngineLoaded() const;

  Ms Now() const override { return clock_.elapsed(); }
  ClockTime TimeOfDay() const override;
  void Sleep(Ms ms) override;
  void Pump(Ms ms) override;
  int ScreenWidthPx() const override;
  int ScreenHeightPx() const override;
  void MessageBox(const std::string& text, const std::string& title) override;
  Picture ResourcePicture(int id, const std::string& type) override;
  Picture NamedPicture(const std::string& name) override;
  bool DecodeAhead(const Picture& picture) override;
  bool StretchAhead(const Picture& picture, int widthPx, int heightPx) override;
  Picture PictureFromBytes(const std::vector<std::uint8_t>& bytes, const std::string& key) override;
  double TextWidthPx(const std::string& fontName, double sizePt, bool bold,
                     const std::string& text) override;
  double TextHeightPx(const std::string& fontName, double sizePt, bool bold) override;
  SoundDevice& Sound() override { return sound_; }
  std::unique_ptr<SocketImpl> CreateSocket() override;
  std::unique_ptr<FormView> CreateView(Form& f) override;
  void Navigate(WebBrowser& panel, const std::string& url) override;
  void OpenUrl(const std::string& url) override;
  bool WindowExists(const std::string& caption) override;
  bool PostWindowMessage(const std::string& caption, std::uint32_t msg, std::uint32_t wParam,
                         std::uint32_t lParam) override;
  std::optional<std::uint32_t> SendWindowMessage(const std::string& caption, std::uint32_t msg,
                                                 std::uint32_t wParam,
                                                 std::uint32_t lParam) override;
  void BindWindow(Form& f, const std::string& caption) override;
  void UnbindWindow(Form& f) override;
  bool PreviousInstance() override;
  std::string ProgramFolder() const override;
  std::string CommandLine() const override;
  std::string Environment(const std::string& name) const override;
  [[noreturn]] void EndProgram(const std::string& where) override;
  [[noreturn]] void FailProgram(const std::string& where) override;

 private:
  struct LinkBinding;
  void ArmScheduler();
  void RunScheduled();
  Picture CachedPicture(const std::string& key, const std::function<QString()>& path);
  void ReadLink(Form* form);
  LinkEndpoint& OutgoingLink();
  Form* FormBoundAs(const std::string& caption) const;
  void UnbindAll();

  std::vector<std::string> args_;
  QElapsedTimer clock_;
  QTimer scheduler_;  // single shot at the loop's next event
  std::optional<Ms> armedFor_;
  std::map<std::string, Picture> pictures_;  // also remembers pictures that do not exist
  QtSound sound_;
  std::map<Form*, std::unique_ptr<LinkBinding>> links_;
  LinkEndpoint ownLink_;  // for Send and Post before any form has bound a caption
  std::unique_ptr<QtTestControl> testControl_;  // only when TARMJ_TEST_CONTROL is set
  std::unique_ptr<WebEngineLoader> web_;        // loads the engine at the first page
};

}  // namespace plat
