// The Qt backend of the platform.
#include "platform/qt/qt_platform.h"

#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTime>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/failure.h"
#include "platform/form.h"
#include "platform/picture_bytes.h"
#include "platform/qt/qt_counters.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_guard.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_socket.h"
#include "platform/qt/qt_test_control.h"
#include "platform/qt/qt_view.h"
#include "platform/qt/qt_web_engine.h"
#include "platform/qt/qt_web_module.h"
#include "platform/system.h"

namespace plat {

struct QtPlatform::LinkBinding {
  LinkEndpoint endpoint;
  // Declared after the endpoint so that it goes first: a notifier must not outlive its socket.
  std::unique_ptr<QSocketNotifier> notifier;
};

QtPlatform::QtPlatform(std::vector<std::string> args)
    : args_(std::move(args)), web_(std::make_unique<WebEngineLoader>()) {
  clock_.start();
  counters::OpenFromEnvironment();
  scheduler_.setSingleShot(true);
  scheduler_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&scheduler_, &QTimer::timeout, &scheduler_, [this] { RunScheduled(); });
  Loop().OnScheduleChanged = [this] { ArmScheduler(); };
  // Here, so that a test can drive the program from before its main window shows.
  testControl_ = QtTestControl::FromEnvironment(*this);
}

QtPlatform::~QtPlatform() {
  testControl_.reset();
  Loop().OnScheduleChanged = nullptr;
  scheduler_.stop();
  UnbindAll();
}

int QtPlatform::Run() {
  ArmScheduler();
  return QCoreApplication::exec();
}

// ---------------------------------------------------------------- time

void QtPlatform::ArmScheduler() {
  const std::optional<Ms> next = Loop().NextDue();
  if (!next) {
    scheduler_.stop();
    armedFor_.reset();
    return;
  }
  if (armedFor_ == next && scheduler_.isActive()) return;
  const Ms delay = std::clamp<Ms>(*next - Now(), 0, INT_MAX);
  scheduler_.start(static_cast<int>(delay));
  armedFor_ = next;
}

void QtPlatform::RunScheduled() {
  armedFor_.reset();
  counters::Scope counted(counters::Where::Event);
  Guarded([this] { Loop().RunDue(Now()); });
  FormRegistry::Instance().Purge();
  ArmScheduler();
}

ClockTime QtPlatform::TimeOfDay() const {
  const QTime t = QTime::currentTime();
  return ClockTime{t.hour(), t.minute(), t.second()};
}

// What changed before a blocking wait is on the screen during it (a tile shown in the
// middle, a bubble): the windows' pending repaints run first, and nothing else does.
void QtPlatform::Sleep(Ms ms) {
  if (ms <= 0) return;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  QThread::msleep(static_cast<unsigned long>(ms));
}

// A failure in a handler run here goes to Pump's caller, as in the headless backend; the
// Qt events it processes have their own boundary.
void QtPlatform::Pump(Ms ms) {
  const Ms end = Now() + std::max<Ms>(0, ms);
  for (;;) {
    {
      counters::Scope counted(counters::Where::Event);
      Loop().RunDue(Now());
    }
    FormRegistry::Instance().Purge();
    const Ms now = Now();
    if (now > end) break;
    // Wait for input, sockets or the hall, but no longer than the next event or the end.
    Ms wake = end + 1;
    if (const std::optional<Ms> next = Loop().NextDue()) wake = std::min(wake, *next);
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    wakeUp.start(static_cast<int>(std::clamp<Ms>(wake - now, 0, INT_MAX)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  ArmScheduler();
}

// ---------------------------------------------------------------- screen and dialogs

int QtPlatform::ScreenWidthPx() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 1024;
}

int QtPlatform::ScreenHeightPx() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 768;
}

void QtPlatform::MessageBox(const std::string& text, const std::string& title) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text),
                  QMessageBox::Ok, QApplication::activeWindow());
  // exec() runs a Qt event loop: the scheduler, sockets and the hall go on meanwhile.
  box.exec();
}

// ---------------------------------------------------------------- pictures and text

// The path is made only for a picture not asked for before: a hand asks for its tiles'
// pictures thousands of times.
Picture QtPlatform::CachedPicture(const std::string& key, const std::function<QString()>& path) {
  auto it = pictures_.find(key);
  if (it == pictures_.end()) it = pictures_.emplace(key, LoadPicture(path(), key)).first;
  return it->second;
}

Picture QtPlatform::ResourcePicture(int id, const std::string& type) {
  return CachedPicture(type + "/" + std::to_string(id), [&] {
    return QStringLiteral(":/res/%1/%2.png").arg(QString::fromStdString(type), QString::number(id));
  });
}

Picture QtPlatform::NamedPicture(const std::string& name) {
  return CachedPicture("window/" + name, [&] {
    return QStringLiteral(":/res/window/%1.png").arg(QString::fromStdString(name));
  });
}

bool QtPlatform::DecodeAhead(const Picture& picture) {
  const QtPictureData* pic = QtPicture(picture);
  if (!pic || pic->Decoded()) return false;
  counters::Scope counted(counters::Where::Ahead);
  pic->Image();
  return true;
}

bool QtPlatform::StretchAhead(const Picture& picture, int widthPx, int heightPx) {
  const QtPictureData* pic = QtPicture(picture);
  const QSize size(widthPx, heightPx);
  // At its own size a picture is drawn as it is: a copy would only take memory.
  if (!pic || size.isEmpty() || size == QSize(pic->Width(), pic->Height()) || pic->HasScaled(size))
    return false;
  counters::Scope counted(counters::Where::Ahead);
  pic->Scaled(size);
  return true;
}

Picture QtPlatform::PictureFromBytes(const std::vector<std::uint8_t>& bytes,
                                     const std::string& key) {
  const std::optional<PictureSize> size = PictureBytesSize(bytes.data(), bytes.size());
  if (!size) return nullptr;
  const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size()));
  QImage image = QImage::fromData(data);
  // The header's size is the one the picture keeps, as for the pictures read from files.
  if (image.isNull() || image.size() != QSize(size->width, size->height)) return nullptr;
  return std::make_shared<QtPictureData>(std::move(image), key);
}

void QtPlatform::AddPicture(const std::string& key, QImage image) {
  pictures_[key] = std::make_shared<QtPictureData>(std::move(image), key);
}

double QtPlatform::TextWidthPx(const std::string& fontName, double sizePt, bool bold,
                               const std::string& text) {
  const QFontMetricsF metrics(DesignFont(fontName, sizePt, bold));
  return std::ceil(metrics.horizontalAdvance(QString::fromStdString(text)));
}

double QtPlatform::TextHeightPx(const std::string& fontName, double sizePt, bool bold) {
  const QFontMetricsF metrics(DesignFont(fontName, sizePt, bold));
  return std::ceil(metrics.height());
}

// ---------------------------------------------------------------- sockets and windows

std::unique_ptr<SocketImpl> QtPlatform::CreateSocket() {
  return std::make_unique<QtSocket>();
}

std::unique_ptr<FormView> QtPlatform::CreateView(Form& f) {
  return std::make_unique<QtFormView>(f);
}

namespace {

// A panel's event, through the loop like any other: the panel, or its form, may be gone by
// the time it is due, and the platform too when the page outlives a test's.
void PostPanelEvent(Form* form, const std::string& name, int index,
                    std::function<void(WebBrowser&)> raise) {
  Platform* p = InstalledPlatform();
  if (p == nullptr) return;
  p->Loop().Post(p->Now(), [form, name, index, raise = std::move(raise)] {
    for (Form* f : FormRegistry::Instance().Forms()) {
      if (f != form) continue;
      Control* c = f->FindControl(name, index);
      if (c && c->Kind() == ControlKind::WebBrowser) raise(static_cast<WebBrowser&>(*c));
    }
  });
}

}  // namespace

void QtPlatform::Navigate(WebBrowser& panel, const std::string& url) {
  Form* form = &panel.OwnerForm();
  const std::string name = panel.Name();
  const int index = panel.Index();
  WebPageEvents events;
  events.loaded = [form, name, index](const std::string& page) {
    PostPanelEvent(form, name, index, [page](WebBrowser& w) { w.RaiseDocumentComplete(page); });
  };
  events.failed = [form, name, index](const std::string& page, int status) {
    PostPanelEvent(form, name, index,
                   [page, status](WebBrowser& w) { w.RaiseNavigateError(page, status); });
  };
  // Anything but a web address, a panel without a window or an engine that cannot start
  // loads nothing and fails as a page that cannot be reached would.
  auto* view = dynamic_cast<QtFormView*>(form->View());
  WebEngine* engine = nullptr;
  if (view != nullptr && IsWebPageUrl(QUrl(QString::fromStdString(url)))) engine = web_->Engine();
  WebPage* page = nullptr;
  if (engine != nullptr) {
    page = view->WebPageOf(panel, [&](QWidget& host) { return engine->CreatePage(host, events); });
  }
  if (page == nullptr) {
    events.failed(url, kWebStatusNoRequest);
    return;
  }
  page->Load(url);
}

void QtPlatform::UseWebModule(const std::string& path) {
  web_ = std::make_unique<WebEngineLoader>(path);
}

bool QtPlatform::WebEngineLoaded() const {
  return web_->Loaded();
}

void QtPlatform::OpenUrl(const std::string& url) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

// ---------------------------------------------------------------- the window link

bool QtPlatform::WindowExists(const std::string& caption) {
  return LinkWindowExists(caption);
}

LinkEndpoint& QtPlatform::OutgoingLink() {
  for (auto& [form, binding] : links_) {
    if (binding->endpoint.IsBound()) return binding->endpoint;
  }
  // A caption of our own, so that the hall's replies can reach us.
  if (!ownLink_.IsBound()) ownLink_.Bind("tarmj-" + std::to_string(getpid()));
  return ownLink_;
}

Form* QtPlatform::FormBoundAs(const std::string& caption) const {
  for (const auto& [form, binding] : links_) {
    if (binding->endpoint.IsBound() && binding->endpoint.Caption() == caption) return form;
  }
  return nullptr;
}

bool QtPlatform::PostWindowMessage(const std::string& caption, std::uint32_t msg,
                                   std::uint32_t wParam, std::uint32_t lParam) {
  return OutgoingLink().Post(caption, msg, wParam, lParam);
}

std::optional<std::uint32_t> QtPlatform::SendWindowMessage(const std::string& caption,
                                                           std::uint32_t msg, std::uint32_t wParam,
                                                           std::uint32_t lParam) {
  // A message to one of our own windows would wait for a reply only we could give.
  if (Form* self = FormBoundAs(caption)) return self->DeliverWindowMessage(msg, wParam, lParam);
  LinkEndpoint& link = OutgoingLink();
  std::optional<std::uint32_t> result = link.Send(caption, msg, wParam, lParam);
  // Messages that came in while Send waited were set aside, out of the notifier's sight.
  for (auto& [form, binding] : links_) {
    if (&binding->endpoint == &link) {
      ReadLink(form);
      break;
    }
  }
  return result;
}

void QtPlatform::BindWindow(Form& f, const std::string& caption) {
  std::unique_ptr<LinkBinding>& binding = links_[&f];
  if (!binding) binding = std::make_unique<LinkBinding>();
  if (binding->endpoint.IsBound() && binding->endpoint.Caption() == caption) return;
  binding->notifier.reset();
  if (!binding->endpoint.Bind(caption)) return;  // kept unbound: a new caption may bind
  binding->notifier =
      std::make_unique<QSocketNotifier>(binding->endpoint.Fd(), QSocketNotifier::Read);
  Form* form = &f;
  QObject::connect(binding->notifier.get(), &QSocketNotifier::activated, binding->notifier.get(),
                   [this, form] { ReadLink(form); });
}

void QtPlatform::ReadLink(Form* form) {
  auto it = links_.find(form);
  if (it == links_.end()) return;
  LinkBinding* binding = it->second.get();
  for (const LinkIncoming& in : binding->endpoint.ReceivePending()) {
    Loop().Post(Now(), [this, form, binding, in] {
      // Unbound meanwhile (the form unloaded or went): the message has no window any more.
      auto found = links_.find(form);
      if (found == links_.end() || found->second.get() != binding) return;
      const std::uint32_t result =
          form->DeliverWindowMessage(in.msg.message, in.msg.wParam, in.msg.lParam);
      found = links_.find(form);
      if (found != links_.end() && found->second.get() == binding) {
        binding->endpoint.Reply(in, result);
      }
    });
  }
}

void QtPlatform::UnbindWindow(Form& f) {
  links_.erase(&f);
}

void QtPlatform::UnbindAll() {
  links_.clear();
  ownLink_.Unbind();
}

// ---------------------------------------------------------------- the program

bool QtPlatform::PreviousInstance() {
  const InstanceLockResult lock = AcquireInstanceLock();
  switch (lock.outcome) {
    case InstanceLockResult::Outcome::Taken:
      return false;
    case InstanceLockResult::Outcome::HeldByAnother:
      return true;
    case InstanceLockResult::Outcome::Failed:
      break;
  }
  // Told apart from a second instance: the player would otherwise be sent looking for a
  // game that is not running. Start-up fails on it, and its failure line says why.
  throw RuntimeFailure("one-instance lock: " + lock.problem);
}

std::string QtPlatform::ProgramFolder() const {
  return ExecutableFolder();
}

std::string QtPlatform::CommandLine() const {
  return JoinCommandLine(args_);
}

std::string QtPlatform::Environment(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  return value == nullptr ? std::string() : std::string(value);
}

void QtPlatform::EndProgram(const std::string&) {
  // The hall must not find a window that is gone, nor a test a channel that is; nothing
  // else is flushed or unloaded.
  UnbindAll();
  testControl_.reset();
  std::_Exit(0);
}

void QtPlatform::FailProgram(const std::string& where) {
  std::fprintf(stderr, "%s\n", FailureLine(where).c_str());
  std::fflush(stderr);
  UnbindAll();
  testControl_.reset();
  std::_Exit(1);
}

}  // namespace plat
