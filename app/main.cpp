// The program's entry: the Qt application, the platform, and the main window, whose load
// is start-up.
#include <QApplication>
#include <QtGlobal>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/qt/qt_platform.h"
#include "state/main_form.h"
#include "wiring/main_form_events.h"

namespace {

// The speech bubbles stand at places of the program's choosing, off the screen included;
// Wayland lets no client place its windows, X11 does. Without a display Qt's own choice
// stands, and so does a platform named in the environment.
void PreferX11() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
    return;
  qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

}  // namespace

int main(int argc, char** argv) {
  PreferX11();
  QApplication app(argc, argv);
  QApplication::setApplicationName("tarmj");
  // After Qt has taken its own options out.
  std::vector<std::string> args;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i)
    args.push_back(arguments[i].toStdString());
  plat::QtPlatform platform(std::move(args));
  plat::InstallPlatform(&platform);

  // From here on the program lives in the main window's events: start-up runs as it loads
  // and either ends the program or leaves the scheduler and the hall's link running.
  UseWiredMainForm();
  MainForm();
  const int rc = platform.Run();

  plat::FormRegistry::Instance().Clear();
  plat::InstallPlatform(nullptr);
  return rc;
}
