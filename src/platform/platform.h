// The platform the game code runs on: clock and waits, screen, message boxes, pictures,
// sound, sockets, the hall's window link and the end of the program. One backend is
// installed at a time: Qt for the program, headless (virtual time) for the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/picture.h"
#include "platform/socket.h"
#include "platform/sound.h"

namespace plat {

class Form;
class FormView;
class WebBrowser;

// A local time of day: hour 0..23, minute and second 0..59.
struct ClockTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Platform {
 public:
  Platform();
  virtual ~Platform();

  EventLoop& Loop() { return loop_; }
  // Milliseconds on a monotonic clock (virtual in the headless backend).
  virtual Ms Now() const = 0;
  // The local time of day for texts the player reads (settable in the headless backend).
  virtual ClockTime TimeOfDay() const = 0;
  // Blocks: nothing is delivered meanwhile; socket bytes wait until the next pump.
  virtual void Sleep(Ms ms) = 0;
  // Delivers due timers, socket events, input and hall messages until more than ms have
  // passed.
  virtual void Pump(Ms ms) = 0;

  virtual int ScreenWidthPx() const = 0;
  virtual int ScreenHeightPx() const = 0;

  // Modal message box with an OK button. The Qt backend keeps timers and sockets running
  // inside it.
  virtual void MessageBox(const std::string& text, const std::string& title) = 0;

  // Pictures by resource id and type ("GIF"), and the window layouts' own pictures by
  // name. Decoded once and kept; nullptr when there is no such picture.
  virtual Picture ResourcePicture(int id, const std::string& type) = 0;
  virtual Picture NamedPicture(const std::string& name) = 0;
  // Decodes a picture's pixels now, in an idle moment, so that the first repaint showing it
  // finds them ready. False when there was nothing to decode (no picture, or decoded
  // already).
  virtual bool DecodeAhead(const Picture& picture) = 0;
  // Makes, in an idle moment, the copy of the whole picture stretched to widthPx x heightPx
  // that painting it at that size uses (a window's background drawn over a window of another
  // size), decoding it first if need be. False when there was nothing to make.
  virtual bool StretchAhead(const Picture& picture, int widthPx, int heightPx) = 0;
  // A picture handed over as the bytes of a PNG, GIF or BMP file (PictureBytesSize tells
  // which are taken), decoded at once; nullptr when the bytes are no such picture.
  virtual Picture PictureFromBytes(const std::vector<std::uint8_t>& bytes,
                                   const std::string& key) = 0;
  // Width and height in pixels of a text in a font (label AutoSize).
  virtual double TextWidthPx(const std::string& fontName, double sizePt, bool bold,
                             const std::string& text) = 0;
  virtual double TextHeightPx(const std::string& fontName, double sizePt, bool bold) = 0;

  virtual SoundDevice& Sound() = 0;
  virtual std::unique_ptr<SocketImpl> CreateSocket() = 0;
  virtual std::unique_ptr<FormView> CreateView(Form& f) = 0;
  virtual void Navigate(WebBrowser& panel, const std::string& url) = 0;
  virtual void OpenUrl(const std::string& url) = 0;

  // The hall's window link (see window_link.h for the protocol).
  virtual bool WindowExists(const std::string& caption) = 0;
  virtual bool PostWindowMessage(const std::string& caption, std::uint32_t msg,
                                 std::uint32_t wParam, std::uint32_t lParam) = 0;
  // The window procedure's result, or nullopt when the window is absent or silent (2 s).
  virtual std::optional<std::uint32_t> SendWindowMessage(const std::string& caption,
                                                         std::uint32_t msg, std::uint32_t wParam,
                                                         std::uint32_t lParam) = 0;
  virtual void BindWindow(Form& f, const std::string& caption) = 0;
  virtual void UnbindWindow(Form& f) = 0;

  // Another instance of the program is running. When that cannot be told (the one-instance
  // lock can be neither taken nor found held) it throws RuntimeFailure, so that start-up
  // fails as it does for any other failure instead of reporting a second instance.
  virtual bool PreviousInstance() = 0;
  virtual std::string ProgramFolder() const = 0;
  virtual std::string CommandLine() const = 0;
  // The value of an environment variable of the program's run; "" when it is unset.
  virtual std::string Environment(const std::string& name) const = 0;

  // Whether the scheduler may sleep through ticks on which nothing can run. The program
  // does; the headless backend runs every tick unless a test asks otherwise, since tests
  // change the program's state from outside any handler.
  virtual bool SleepsThroughIdleTicks() const { return true; }

  // Ends the program at once: no unload handler runs and nothing more is sent. The ends
  // the program is designed to have (the player left, the hall gone, the window closed).
  [[noreturn]] virtual void EndProgram(const std::string& where) = 0;
  // Ends it the same way after a procedure failed, with FailureLine(where) on standard
  // error and a non-zero exit status, so that whoever started the program can tell.
  [[noreturn]] virtual void FailProgram(const std::string& where) = 0;

  // The program's pseudo-random numbers in [0, 1), seedable for tests.
  double Random();
  void SeedRandom(std::uint32_t seed);

  // The commands of a test control channel wait, in their order, while `busy` says so: the
  // program tells when it has not yet handled what it has received, so that a command acts
  // on what the frames sent before it show, however far behind a busy machine runs it.
  void HoldTestCommandsWhile(std::function<bool()> busy) { testCommandsBusy_ = std::move(busy); }
  bool TestCommandsHeld() const { return testCommandsBusy_ && testCommandsBusy_(); }

 private:
  EventLoop loop_;
  std::function<bool()> testCommandsBusy_;
  // Its generator lives in platform.cpp: <random> is large and nearly every file of the
  // program includes this header.
  struct RandomSource;
  std::unique_ptr<RandomSource> random_;
};

// The line a failed program leaves on standard error: "tarmj: " and where it failed, with
// control characters shown as '?', since the text may come from outside (the command
// line, the server) and must not steer the terminal.
std::string FailureLine(const std::string& where);

// The installed backend.
Platform& Plat();
void InstallPlatform(Platform* p);
// The installed backend, or nullptr (forms going away after it).
Platform* InstalledPlatform();

}  // namespace plat
