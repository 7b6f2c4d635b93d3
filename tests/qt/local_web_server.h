// A web server on the loopback for the web panels' tests: named pages on the Qt loop,
// "404 Not Found" for every other path.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// Listens on the loopback, serves the pages registered by path and counts requests per path.
class LocalWebServer {
 public:
  LocalWebServer() {
    // With no port given, the system chooses a free one. Listening reports whether this worked,
    // and Url reads the port back.
    server_.listen(QHostAddress::LocalHost);
    // Takes every waiting connection on each signal, since one signal can stand for several
    // connections.
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* peer = server_.nextPendingConnection())
        Serve(peer);
    });
  }
  bool Listening() const { return server_.isListening(); }

  // A page of one colour and nothing else: #rrggbb.
  void ColourPage(const QString& path, const QString& colour) {
    Page(path, "<html><body style='margin:0;background:" + colour.toUtf8() + "'></body></html>");
  }
  // Registering a path again replaces its page. The headers are written raw right after
  // Content-Length, so each must end in "\r\n".
  void Page(const QString& path, const QByteArray& html, const QByteArray& headers = {}) {
    pages_[path] = {html, headers};
  }
  QString Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
  }
  // Zero for a path never requested.
  int Requests(const QString& path) const { return requests_.value(path); }

 private:
  struct Content {
    QByteArray html;
    QByteArray headers;
  };
  // Buffers each socket's bytes until the blank line that ends the request head; any body is not
  // read. The path is the second space-separated token, so "GET /a?x=1 HTTP/1.1" counts as
  // "/a?x=1". Each answer closes the connection, and the socket deletes itself on disconnect.
  void Serve(QTcpSocket* peer) {
    QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
    QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
      QByteArray& request = pending_[peer];
      request += peer->readAll();
      if (!request.contains("\r\n\r\n")) return;
      const QString path = QString::fromUtf8(request.split(' ').value(1));
      pending_.remove(peer);
      ++requests_[path];
      const auto page = pages_.constFind(path);
      const bool found = page != pages_.constEnd();
      const QByteArray body = found ? page->html : QByteArray("<html><body>gone</body></html>");
      QByteArray answer = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
      answer += "Content-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\n";
      if (found) answer += page->headers;
      answer += "\r\n" + body;
      peer->write(answer);
      peer->disconnectFromHost();
    });
  }

  QTcpServer server_;
  QMap<QString, Content> pages_;
  QMap<QString, int> requests_;
  // Partial request heads per socket, removed once a head is complete.
  QMap<QTcpSocket*, QByteArray> pending_;
};
