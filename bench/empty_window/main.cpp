// The yardstick of bench/startup_idle.py: an empty 1024 x 768 Qt window that, after its first
// paint, connects to 127.0.0.1:PORT and sends one 272-byte frame, as the client sends its
// login. With --timer50 it then idles with a 50 ms timer that does nothing, the cost of
// the scheduler's tick without any of its work.
#include <QApplication>
#include <QByteArray>
#include <QPaintEvent>
#include <QTcpSocket>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFrameSize = 272;

class EmptyWindow : public QWidget {
 public:
  explicit EmptyWindow(quint16 port) : port_(port) { resize(1024, 768); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    if (painted_) return;
    painted_ = true;
    // After the paint has reached the backing store: the frame says "drawn".
    QTimer::singleShot(0, this, [this] {
      QObject::connect(&socket_, &QTcpSocket::connected, this,
                       [this] { socket_.write(QByteArray(kFrameSize, '\0')); });
      socket_.connectToHost(QStringLiteral("127.0.0.1"), port_);
    });
  }

 private:
  quint16 port_;
  bool painted_ = false;
  QTcpSocket socket_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int port = 0;
  bool timer50 = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--timer50") == 0) {
      timer50 = true;
    } else {
      port = std::atoi(argv[i]);
    }
  }
  if (port <= 0 || port > 65535) {
    std::fprintf(stderr, "usage: bench_empty_window PORT [--timer50]\n");
    return 2;
  }
  EmptyWindow window(static_cast<quint16>(port));
  window.show();
  QTimer idle;
  if (timer50) {
    QObject::connect(&idle, &QTimer::timeout, [] {});
    idle.start(50);
  }
  return app.exec();
}
