// The channel through which end-to-end tests drive the running client: a Unix datagram
// socket at the path TARMJ_TEST_CONTROL names, one command per datagram. Without the
// variable nothing is bound and the program cannot be driven this way.
//
// A command runs on the program's event loop like any other event: Pump and the Qt event
// loops deliver it, Sleep does not. While the program holds them (Platform::
// HoldTestCommandsWhile: frames received and not yet handled) the commands wait, in their
// order, so that each acts on what the program shows of everything sent before it. Commands:
//   shot NAME   the main window as shown, the program's other visible windows painted over
//               it where they stand on the screen, each within its shape and at its
//               opacity, saved as $TARMJ_TEST_SHOTS/NAME.png
//   move X Y    the pointer moves to X Y, pixels of the main window (those of a shot)
//   click X Y [left|right]
//               the pointer moves there, then the button (left when not named) goes down
//               and up
//   dblclick X Y
//               the pointer moves there, then a double click of the left button
//   key NAME    a key pressed and released: Enter, Backspace, Esc, Alt, Shift, F1 to F12, a
//               letter (as typed without Shift) or a digit
//   type TEXT   the text typed into the focused control: keyboard signs as their keys, other
//               characters (Chinese) as an input method commits them
// The pointer's commands reach the window that a shot shows at the point (the main window,
// or one of the program's windows over it, such as a dialog) as the window system's mouse
// events, so they take a person's road: Qt's choice of the widget, the view's hit-testing,
// the handlers; a click makes its window the active one. The keys go to the active window
// (a modal one first, the main window when none is active), to its focused widget. While
// a modal window is up the pointer reaches nothing else.
// Anything else is reported on standard error and ignored.
#pragma once

#include <sys/types.h>

#include <deque>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/system.h"

class QImage;
class QSocketNotifier;
class QWidget;

namespace plat {

// The main window as shown, the program's other visible windows painted over it where they
// stand, each within its shape and at its opacity: the picture `shot` saves.
QImage ScreenShot(QWidget& main);

class QtTestControl {
 public:
  // The channel at $TARMJ_TEST_CONTROL; nullptr when the variable is unset or empty.
  static std::unique_ptr<QtTestControl> FromEnvironment(Platform& platform);

  // Binds at exactly this path. Only a stale socket of our own there is replaced; anything
  // else (a live socket, a symbolic link, a file) is left alone and the channel stays
  // unbound, with a line on standard error saying why.
  QtTestControl(Platform& platform, std::string path);
  ~QtTestControl();
  QtTestControl(const QtTestControl&) = delete;
  QtTestControl& operator=(const QtTestControl&) = delete;

  bool Bound() const { return fd_.Valid(); }

 private:
  // The commands read and not yet run, in their order. Shared with the loop's events that
  // run them, which do not depend on this channel still being there.
  struct Waiting {
    struct Command {
      std::string line;
      Ms readAt;
    };
    std::deque<Command> commands;
    bool due = false;  // an event that runs the first of them is posted
  };

  bool Bind(std::string* problem);
  void ReadPending();
  // Runs the first waiting command once it has waited a moment and the program holds it no
  // longer, then goes on to the next: what the program received with it is taken in first.
  static void RunFirstWaiting(Platform& platform, const std::shared_ptr<Waiting>& waiting);

  Platform& platform_;
  std::string path_;
  UniqueFd fd_;
  // The file bind made, so that only it is removed at the end.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::shared_ptr<Waiting> waiting_ = std::make_shared<Waiting>();
};

}  // namespace plat
