// A fixture that installs a fresh Qt backend for one test, and helpers that feed the
// windows input as the window system would.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/qt/qt_guard.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_view.h"

class QtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = MakePlatform();
    plat::InstallPlatform(platform.get());
    plat::SetUnhandledFailureHandler(
        [](const std::string& what) { ADD_FAILURE() << "unhandled failure: " << what; });
  }
  void TearDown() override {
    plat::FormRegistry::Instance().Clear();
    // Windows and sockets go later, from the event loop: let them go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    plat::SetUnhandledFailureHandler(nullptr);
    plat::InstallPlatform(nullptr);
    platform.reset();
  }

  plat::QtPlatform& P() { return *platform; }
  // The backend a test runs on: a fixture that watches the backend at work gives its own.
  virtual std::unique_ptr<plat::QtPlatform> MakePlatform() {
    return std::make_unique<plat::QtPlatform>(std::vector<std::string>{});
  }

  // Pumps in short steps until pred holds or maxMs have passed.
  bool PumpUntil(const std::function<bool()>& pred, plat::Ms maxMs) {
    const plat::Ms end = P().Now() + maxMs;
    while (!pred()) {
      if (P().Now() >= end) return false;
      P().Pump(5);
    }
    return true;
  }

  static plat::QtFormView& ViewOf(const plat::Form& f) {
    return dynamic_cast<plat::QtFormView&>(*f.View());
  }
  static QWidget* WindowOf(const plat::Form& f) { return ViewOf(f).Window(); }

  static void SendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                        Qt::MouseButtons held, Qt::KeyboardModifiers mods = {}) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, mods);
    QCoreApplication::sendEvent(w, &e);
  }
  static void Click(QWidget* w, QPointF pos, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(w, QEvent::MouseButtonPress, pos, button, button);
    SendMouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
  }
  static void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = {},
                      const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &e);
  }

  std::unique_ptr<plat::QtPlatform> platform;
};
