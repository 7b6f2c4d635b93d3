// The program's entry: the Qt application, the platform, and the first window.
#include <QApplication>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/qt/qt_platform.h"

namespace {

// Stands in for the main window until the start-up procedure replaces it.
class PlaceholderForm : public plat::Form {
 public:
  PlaceholderForm() : plat::Form("MainForm") {
    SetCaption("Tarrow麻将");
    Move(0, 0, 1024 * plat::kTwipsPerPixel, 768 * plat::kTwipsPerPixel);
    SetBorderStyle(0);
    SetBackColor(plat::RgbColour(0x00, 0x50, 0x28));
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("tarmj");
  // After Qt has taken its own options out.
  std::vector<std::string> args;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i)
    args.push_back(arguments[i].toStdString());
  plat::QtPlatform platform(std::move(args));
  plat::InstallPlatform(&platform);

  plat::TheForm<PlaceholderForm>().Show();
  const int rc = platform.Run();

  plat::FormRegistry::Instance().Clear();
  plat::InstallPlatform(nullptr);
  return rc;
}
