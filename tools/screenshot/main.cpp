// Saves what an X display shows of the program as a PNG: scripts/run uses it to record the
// client's window when it runs under a virtual display that nobody can look at. The
// virtual display's root window is black and holds nothing but the program's windows, so
// the picture is cut to the part that is not black: the client's window and any dialog
// over it.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstdio>

namespace {

QRect WindowsOn(const QImage& screen) {
  int left = screen.width(), top = screen.height(), right = -1, bottom = -1;
  for (int y = 0; y < screen.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
    for (int x = 0; x < screen.width(); ++x) {
      if ((line[x] & 0xFFFFFF) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return screen.rect();
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: tarmj_screenshot OUT.png   (the program's windows on the display)\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 1;
  const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  return shot.copy(WindowsOn(shot)).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
