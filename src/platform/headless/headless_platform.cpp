// The headless backend.
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cmath>

#include "platform/failure.h"
#include "platform/picture_bytes.h"
#include "platform/text.h"
#include "platform/wav.h"

namespace plat {

namespace {

// Accepts every view call and does nothing, so the model runs without a window system.
class HeadlessView : public FormView {
 public:
  void Invalidate(const RectPx&) override {}
  void NativeChanged(Control&) override {}
  void ControlRemoved(Control&) override {}
  void WindowChanged() override {}
  void FocusChanged(Control*) override {}
  void StartSystemMove() override {}
  void Activate() override {}
  void SendToBack() override {}
};

// A picture made from given pixels, for code that reads them.
class PixelPicture : public PictureData {
 public:
  PixelPicture(int w, int h, std::string key, std::vector<Colour> pixels)
      : PictureData(w, h, std::move(key)), pixels_(std::move(pixels)) {}
  // Returns the stored pixels by value.
  std::vector<Colour> Pixels() const override { return pixels_; }

 private:
  std::vector<Colour> pixels_;
};

std::string PictureKey(const std::string& type, int id) {
  // For example, type "PNG" and id 7 give the key "PNG/7".
  return type + "/" + std::to_string(id);
}

}  // namespace

// ---------------------------------------------------------------- sound

bool HeadlessSound::Open() {
  log.push_back("open");
  // The onOpen hook runs before the outcome is decided. Whether the device opens then follows
  // deviceAvailable.
  if (onOpen) onOpen();
  open_ = deviceAvailable;
  return open_;
}

bool HeadlessSound::CreateBuffer(const std::string& path) {
  // The old buffer is dropped, and "create" logged, even when the new file then fails to open or
  // load.
  DropBuffer();
  log.push_back("create " + path);
  if (!open_ || !LoadWavFile(path)) return false;
  hasBuffer_ = true;
  bufferPath = path;
  return true;
}

void HeadlessSound::DropBuffer() {
  // Nothing is logged or changed when there is no buffer; Play, Stop, Rewind and SetVolume
  // likewise ignore calls without one.
  if (!hasBuffer_) return;
  log.push_back("drop");
  hasBuffer_ = false;
  playing = false;
  looping = false;
  bufferPath.clear();
}

void HeadlessSound::Play(bool looped) {
  if (!hasBuffer_) return;
  log.push_back(looped ? "play looped" : "play once");
  playing = true;
  looping = looped;
}

void HeadlessSound::Stop() {
  if (!hasBuffer_) return;
  log.push_back("stop");
  playing = false;
}

void HeadlessSound::Rewind() {
  if (!hasBuffer_) return;
  log.push_back("rewind");
}

// The volume is in hundredths of a decibel and is kept for tests to read.
void HeadlessSound::SetVolume(long hundredthsDb) {
  if (!hasBuffer_) return;
  log.push_back("volume " + std::to_string(hundredthsDb));
  volume = hundredthsDb;
}

// ---------------------------------------------------------------- platform

HeadlessPlatform::HeadlessPlatform() = default;
HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::DeliverUntil(Ms target) {
  for (;;) {
    // Purging before each event destroys forms and controls released by the previous handler while
    // no handler runs.
    FormRegistry::Instance().Purge();
    std::optional<Ms> next = Loop().NextDue();
    // Events run one at a time and NextDue is asked again each round, so an event that a handler
    // posts at or before the target also runs in this call.
    if (!next || *next > target) break;
    // The clock jumps to each event's time and never goes back. For example, with now 100, target
    // 300 and a timer due at 250: the clock becomes 250, the timer runs, and the call ends at 300.
    now_ = std::max(now_, *next);
    Loop().RunOne(now_);
  }
  // A wait nested in a handler may already have gone further.
  now_ = std::max(now_, target);
  FormRegistry::Instance().Purge();
}

void HeadlessPlatform::Advance(Ms ms) {
  DeliverUntil(now_ + ms);
}

bool HeadlessPlatform::AdvanceUntil(const std::function<bool()>& pred, Ms maxMs, Ms step) {
  Ms end = now_ + maxMs;
  // The predicate is checked before each step; the last step is shortened so the clock stops
  // exactly at the end. For example, maxMs 1000 and step 300 give steps of 300, 300, 300 and 100.
  // The result is false when the end is reached with the predicate still false.
  while (!pred()) {
    if (now_ >= end) return false;
    Advance(std::min(step, end - now_));
  }
  return true;
}

void HeadlessPlatform::Sleep(Ms ms) {
  sleeps.push_back(ms);
  if (onSleep) onSleep(ms);
  // Moves the clock without delivering anything: events due in the meantime wait for the next
  // Advance or Pump. A negative sleep counts as 0.
  now_ += std::max<Ms>(0, ms);
}

void HeadlessPlatform::Pump(Ms ms) {
  // Unlike Sleep, delivers every event due up to the new time.
  DeliverUntil(now_ + std::max<Ms>(0, ms));
}

void HeadlessPlatform::MessageBox(const std::string& text, const std::string& title) {
  messageBoxes.push_back({text, title});
}

void HeadlessPlatform::AddResourcePicture(int id, const std::string& type, int w, int h) {
  std::string key = PictureKey(type, id);
  presentPictures_.insert(key);
  resources_[{id, type}] = std::make_shared<PictureData>(w, h, key);
}

void HeadlessPlatform::AddNamedPicture(const std::string& name, int w, int h) {
  std::string key = "window/" + name;
  presentPictures_.insert(key);
  pictures_[key] = std::make_shared<PictureData>(w, h, key);
}

void HeadlessPlatform::AddNamedPicture(const std::string& name, int w, int h,
                                       std::vector<Colour> pixels) {
  // The pixel count must equal width times height, computed in size_t. For example, 2 by 3 needs
  // exactly 6 colours.
  if (w < 0 || h < 0 || pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    throw RuntimeFailure("picture " + name + ": the pixels do not fill its size");
  std::string key = "window/" + name;
  presentPictures_.insert(key);
  pictures_[key] = std::make_shared<PixelPicture>(w, h, key, std::move(pixels));
}

Picture HeadlessPlatform::ResourcePicture(int id, const std::string& type) {
  auto it = resources_.find({id, type});
  // nullptr when no picture was added under that id and type.
  return it == resources_.end() ? nullptr : it->second;
}

Picture HeadlessPlatform::NamedPicture(const std::string& name) {
  auto it = pictures_.find("window/" + name);
  return it == pictures_.end() ? nullptr : it->second;
}

bool HeadlessPlatform::DecodeAhead(const Picture& picture) {
  // Returns true only the first time a key is decoded; a null picture returns false.
  if (!picture || !decodedKeys_.insert(picture->Key()).second) return false;
  decodedAhead.push_back(picture->Key());
  return true;
}

bool HeadlessPlatform::StretchAhead(const Picture& picture, int widthPx, int heightPx) {
  if (!picture) return false;
  // The copy key joins the picture key and the size, for example "PNG/7 32x16". Each pair is
  // recorded once, and the picture is decoded ahead too.
  const std::string copy =
      picture->Key() + " " + std::to_string(widthPx) + "x" + std::to_string(heightPx);
  if (!stretchedKeys_.insert(copy).second) return false;
  DecodeAhead(picture);
  stretchedAhead.push_back(copy);
  return true;
}

Picture HeadlessPlatform::PictureFromBytes(const std::vector<std::uint8_t>& bytes,
                                           const std::string& key) {
  const std::optional<PictureSize> size = PictureBytesSize(bytes.data(), bytes.size());
  // Bytes whose size cannot be read give nullptr. Only the size is kept, with no pixels.
  if (!size) return nullptr;
  return std::make_shared<PictureData>(size->width, size->height, key);
}

// A fixed-pitch estimate: half an em for single-byte characters, a full em for the rest.
double HeadlessPlatform::TextWidthPx(const std::string&, double sizePt, bool,
                                     const std::string& text) {
  // A point is 96/72 pixels, so 12 pt gives an em of 16 px. "ab" measures 16, while a code point
  // of U+0080 or above measures 16 on its own. Fractions round up.
  double em = sizePt * 96.0 / 72.0;
  double w = 0;
  for (char32_t cp : Utf8ToCodePoints(text))
    w += cp < 0x80 ? em / 2 : em;
  return std::ceil(w);
}

double HeadlessPlatform::TextHeightPx(const std::string&, double sizePt, bool) {
  // For example, 12 pt gives 16 × 1.25 = 20 px.
  return std::ceil(sizePt * 96.0 / 72.0 * 1.25);
}

std::unique_ptr<SocketImpl> HeadlessPlatform::CreateSocket() {
  return std::make_unique<HeadlessSocket>(*this);
}

std::unique_ptr<FormView> HeadlessPlatform::CreateView(Form&) {
  return std::make_unique<HeadlessView>();
}

void HeadlessPlatform::Navigate(WebBrowser& panel, const std::string& url) {
  // Success or failure is decided now, from failingUrls as it stands at this call.
  bool fails = failingUrls.count(url) > 0;
  Form* form = &panel.OwnerForm();
  std::string name = panel.Name();
  int index = panel.Index();
  // The panel may be gone when the event is due: look it up again then.
  Loop().Post(now_, [form, name, index, url, fails] {
    for (Form* f : FormRegistry::Instance().Forms()) {
      // Only the live form this panel belonged to is searched. An unloaded form no longer appears,
      // so nothing is raised.
      if (f != form) continue;
      auto* c = f->FindControl(name, index);
      if (!c || c->Kind() != ControlKind::WebBrowser) return;
      auto* web = static_cast<WebBrowser*>(c);
      if (fails) {
        web->RaiseNavigateError(url, 404);
      } else {
        web->RaiseDocumentComplete(url);
      }
    }
  });
}

bool HeadlessPlatform::WindowExists(const std::string& caption) {
  return windows.count(caption) > 0;
}

bool HeadlessPlatform::PostWindowMessage(const std::string& caption, std::uint32_t msg,
                                         std::uint32_t wParam, std::uint32_t lParam) {
  if (!WindowExists(caption)) return false;
  hallReceived.push_back({caption, msg, wParam, lParam, false});
  return true;
}

std::optional<std::uint32_t> HeadlessPlatform::SendWindowMessage(const std::string& caption,
                                                                 std::uint32_t msg,
                                                                 std::uint32_t wParam,
                                                                 std::uint32_t lParam) {
  if (!WindowExists(caption)) return std::nullopt;
  HallMessage m{caption, msg, wParam, lParam, true};
  hallReceived.push_back(m);
  std::optional<std::uint32_t> answer =
      hallAnswer ? hallAnswer(m) : std::optional<std::uint32_t>(0);
  // The clock moves on 2000 ms but no events run.
  if (!answer) now_ += 2000;  // the sender waited in vain, delivering nothing
  return answer;
}

void HeadlessPlatform::BindWindow(Form& f, const std::string& caption) {
  // Only one form is bound at a time; binding another replaces it.
  boundForm = &f;
  boundCaption = caption;
}

void HeadlessPlatform::UnbindWindow(Form& f) {
  // Only the currently bound form can unbind; other forms are ignored.
  if (boundForm != &f) return;
  boundForm = nullptr;
  boundCaption.clear();
}

void HeadlessPlatform::HallPostToClient(std::uint32_t msg, std::uint32_t wParam,
                                        std::uint32_t lParam) {
  Loop().Post(now_, [this, msg, wParam, lParam] {
    // The form bound when the event runs receives the message. If none is bound by then, it is
    // lost.
    if (boundForm) boundForm->DeliverWindowMessage(msg, wParam, lParam);
  });
}

std::optional<std::uint32_t> HeadlessPlatform::HallSendToClient(std::uint32_t msg,
                                                                std::uint32_t wParam,
                                                                std::uint32_t lParam) {
  if (!boundForm) return std::nullopt;
  // Delivered at once, inside this call, not through the loop.
  return boundForm->DeliverWindowMessage(msg, wParam, lParam);
}

std::string HeadlessPlatform::Environment(const std::string& name) const {
  const auto it = environment.find(name);
  // An unset variable reads as an empty string.
  return it == environment.end() ? std::string() : it->second;
}

void HeadlessPlatform::EndProgram(const std::string& where) {
  // The flags are set before the throw, so a test that catches ProgramEnded can read them.
  ended = true;
  endedWhere = where;
  throw ProgramEnded{where};
}

void HeadlessPlatform::FailProgram(const std::string& where) {
  failed = true;
  // The result of FailureLine(where) is kept for tests to read.
  failureLine = FailureLine(where);
  ended = true;
  endedWhere = where;
  throw ProgramEnded{where};
}

HeadlessSocket& HeadlessPlatform::LastSocket() {
  if (sockets.empty()) throw RuntimeFailure("no socket was made");
  return *sockets.back();
}

// ---------------------------------------------------------------- pointer input

Control* HeadlessPlatform::MouseDown(Form& f, double xPx, double yPx, int button, int shift) {
  // Held buttons accumulate: left (1) then right (2) give 3. Releasing left leaves 2.
  heldButtons_ |= button;
  Control* c = f.Pointer().Press(xPx, yPx, button, heldButtons_, shift);
  // A handler may have unloaded forms or controls; they are destroyed now, after the press.
  FormRegistry::Instance().Purge();
  return c;
}

Control* HeadlessPlatform::MouseUp(Form& f, double xPx, double yPx, int button, int shift) {
  heldButtons_ &= ~button;
  Control* c = f.Pointer().Release(xPx, yPx, button, heldButtons_, shift);
  FormRegistry::Instance().Purge();
  return c;
}

Control* HeadlessPlatform::MouseDoubleDown(Form& f, double xPx, double yPx, int button, int shift) {
  heldButtons_ |= button;
  Control* c = f.Pointer().DoublePress(xPx, yPx, button, heldButtons_, shift);
  FormRegistry::Instance().Purge();
  return c;
}

Control* HeadlessPlatform::MouseMove(Form& f, double xPx, double yPx, int button, int shift) {
  Control* c = f.Pointer().Move(xPx, yPx, button, shift);
  FormRegistry::Instance().Purge();
  return c;
}

Control* HeadlessPlatform::Click(Form& f, double xPx, double yPx, int button) {
  // Both halves fall on the same point, with no shift key.
  MouseDown(f, xPx, yPx, button);
  return MouseUp(f, xPx, yPx, button);
}

Control* HeadlessPlatform::DoubleClick(Form& f, double xPx, double yPx) {
  // Gives down, up, double-down and up, in that order.
  Click(f, xPx, yPx);
  MouseDoubleDown(f, xPx, yPx);
  return MouseUp(f, xPx, yPx);
}

void HeadlessPlatform::ClickControl(Control& c, int button) {
  RectPx r = c.AbsoluteRectPx();
  // Clicks the middle of the control's rectangle in form pixels.
  Click(c.OwnerForm(), r.x + r.w / 2, r.y + r.h / 2, button);
}

// ---------------------------------------------------------------- keys

namespace {

// The character a key types without Shift, as a text box's KeyPress sees it; 0 for none.
int TypedBy(int keyCode, int shift) {
  // Without Shift, letters map to lower case: 'A' (65) gives 'a' (97). With Shift they keep their
  // code.
  if (keyCode >= 'A' && keyCode <= 'Z') return (shift & kShiftMask) ? keyCode : keyCode + 32;
  // Digits ignore Shift. Backspace, Return, Escape and Space type their own code; any other key
  // types nothing.
  if (keyCode >= '0' && keyCode <= '9') return keyCode;
  if (keyCode == kKeyBack || keyCode == kKeyReturn || keyCode == kKeyEscape || keyCode == kKeySpace)
    return keyCode;
  return 0;
}

// What a one-line edit box makes of a character its KeyPress handler let through.
void Edit(TextBox& box, int ascii) {
  if (box.Locked()) return;
  const std::u32string text = Utf8ToCodePoints(box.Text());
  // The caret is clamped to the text's length in code points.
  std::size_t caret = std::min<std::size_t>(static_cast<std::size_t>(box.SelStart()), text.size());
  std::u32string edited = text;
  // A selection is deleted first and takes Backspace's place: with a selection, Backspace deletes
  // only the selection.
  if (box.SelLength() > 0) {
    edited.erase(caret, static_cast<std::size_t>(box.SelLength()));
  } else if (ascii == kKeyBack) {
    // Backspace at the start changes nothing.
    if (caret == 0) return;
    edited.erase(--caret, 1);
  }
  // Return and Escape fall through here unchanged, and are dropped by the equality check below.
  if (ascii >= 0x20 && ascii < 0x7F) {
    // MaxLength is checked after the selection is removed, so replacing a selection can still fit.
    if (box.MaxLength() > 0 && edited.size() >= static_cast<std::size_t>(box.MaxLength())) return;
    edited.insert(caret++, 1, static_cast<char32_t>(ascii));
  }
  // No UserEdited when the text did not change. For example, "abc" with the caret at 3 and
  // Backspace gives "ab" with the caret at 2.
  if (edited == text) return;
  box.UserEdited(CodePointsToUtf8(edited), static_cast<int>(caret));
}

// The character goes to the focused text box's KeyPress, then into the box.
void TypeInto(Form& f, int ascii) {
  Control* focus = f.FocusedControl();
  if (focus == nullptr || focus->Kind() != ControlKind::TextBox) return;
  auto& box = static_cast<TextBox&>(*focus);
  int key = ascii;
  box.RaiseKeyPress(key);
  // A key of 0 after KeyPress means the character goes no further.
  if (key != 0) Edit(box, key);
}

}  // namespace

void HeadlessPlatform::PressKey(Form& f, int keyCode, int shift) {
  // KeyDown, then the typed character, then KeyUp; the purge waits until all three have run.
  f.DeliverKeyDown(keyCode, shift);
  if (const int ascii = TypedBy(keyCode, shift)) TypeInto(f, ascii);
  f.DeliverKeyUp(keyCode, shift);
  FormRegistry::Instance().Purge();
}

void HeadlessPlatform::TypeText(Form& f, const std::string& text) {
  for (const char32_t ch : Utf8ToCodePoints(text)) {
    if (ch >= 0x20 && ch < 0x7F) {
      const int ascii = static_cast<int>(ch);
      const bool capital = ascii >= 'A' && ascii <= 'Z';
      int keyCode = 0;  // the key of a character; the other signs have no key code of theirs
      if (capital || (ascii >= 'a' && ascii <= 'z')) {
        // Clearing bit 0x20 gives a letter's key code: 'a' (97) becomes 65, the same as 'A'.
        keyCode = ascii & ~0x20;
      } else if ((ascii >= '0' && ascii <= '9') || ascii == ' ') {
        keyCode = ascii;
      }
      // Capitals carry Shift.
      const int shift = capital ? kShiftMask : 0;
      // Punctuation has no key code, so it gets only KeyPress and the edit, with no KeyDown or
      // KeyUp.
      if (keyCode != 0) f.DeliverKeyDown(keyCode, shift);
      TypeInto(f, ascii);
      if (keyCode != 0) f.DeliverKeyUp(keyCode, shift);
      continue;
    }
    // Characters outside printable ASCII skip the key events and KeyPress. They are inserted at
    // the caret into the focused, unlocked text box, ignoring any selection, while under
    // MaxLength.
    Control* focus = f.FocusedControl();
    if (focus == nullptr || focus->Kind() != ControlKind::TextBox) continue;
    auto& box = static_cast<TextBox&>(*focus);
    if (box.Locked()) continue;
    std::u32string edited = Utf8ToCodePoints(box.Text());
    if (box.MaxLength() > 0 && edited.size() >= static_cast<std::size_t>(box.MaxLength())) continue;
    const std::size_t caret =
        std::min<std::size_t>(static_cast<std::size_t>(box.SelStart()), edited.size());
    edited.insert(caret, 1, ch);
    box.UserEdited(CodePointsToUtf8(edited), static_cast<int>(caret + 1));
  }
  FormRegistry::Instance().Purge();
}

// ---------------------------------------------------------------- sockets

HeadlessSocket::HeadlessSocket(HeadlessPlatform& p) : platform_(p) {
  // Each socket lists itself with the platform, so LastSocket can find the newest.
  platform_.sockets.push_back(this);
}

HeadlessSocket::~HeadlessSocket() {
  *alive_ = false;
  // The socket is removed from the platform's list.
  std::erase(platform_.sockets, this);
}

void HeadlessSocket::PostForConnection(Ms delay, std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  unsigned gen = generation_;
  platform_.Loop().Post(platform_.Now() + delay, [this, alive, gen, fn = std::move(fn)] {
    auto a = alive.lock();
    // Dropped when the socket is gone or has connected or closed again since. For example, Connect
    // posts its event with generation 1, Close makes it 2, and the event then runs nothing.
    if (!a || !*a || gen != generation_) return;
    fn();
  });
}

void HeadlessSocket::Connect(const std::string& h, int p) {
  // A new generation discards every pending event of the previous connection.
  ++generation_;
  host = h;
  port = p;
  inbox_.clear();
  peerClosed_ = false;
  state_ = kSockConnecting;
  platform_.connectAttempts.push_back(h + ":" + std::to_string(p));
  // The platform's settings choose the outcome. With NeverAnswer the socket stays connecting.
  switch (platform_.connectOutcome) {
    case ConnectOutcome::Accept:
      PostForConnection(platform_.connectDelay, [this] {
        state_ = kSockConnected;
        if (onConnected) onConnected();
      });
      break;
    case ConnectOutcome::Refuse:
      PostForConnection(platform_.connectDelay, [this] {
        state_ = kSockError;
        // 10061 is the connection-refused error code.
        if (onError) onError(10061, "Connection is forcefully rejected");
      });
      break;
    case ConnectOutcome::NeverAnswer:
      break;
  }
}

void HeadlessSocket::Close() {
  // Pending data, connection and peer-close events are discarded.
  ++generation_;
  state_ = kSockClosed;
  inbox_.clear();
  peerClosed_ = false;
}

void HeadlessSocket::Send(const Bytes& data) {
  // Sending works only while connected and before the peer closes. The bytes are kept both as one
  // stream and per call.
  if (state_ != kSockConnected || peerClosed_) return;
  sent.insert(sent.end(), data.begin(), data.end());
  sends.push_back(data);
}

Bytes HeadlessSocket::Take(std::size_t most) {
  Bytes out = TakeFront(inbox_, most);
  // After the peer has closed, the take that empties the inbox posts the close event for later, at
  // the current time. An empty take posts nothing.
  if (peerClosed_ && inbox_.empty() && !out.empty())
    PostForConnection(0, [this] { RaisePeerClosed(); });
  return out;
}

void HeadlessSocket::RaisePeerClosed() {
  // Raised only from the connected state, so at most once per connection: the state moves to
  // closing.
  if (state_ != kSockConnected) return;
  state_ = kSockClosing;
  if (onPeerClosed) onPeerClosed();
}

void HeadlessSocket::PeerSend(const Bytes& data, Ms delay) {
  PostForConnection(delay, [this, data] {
    // The connection's state is checked when the data arrives, not when it is sent.
    if (state_ != kSockConnected || peerClosed_) return;
    inbox_.insert(inbox_.end(), data.begin(), data.end());
    // onData receives this chunk's size, not the total waiting.
    if (onData) onData(static_cast<long>(data.size()));
  });
}

void HeadlessSocket::PeerSendSplit(const Bytes& data, const std::vector<std::size_t>& sizes,
                                   Ms delay) {
  std::size_t pos = 0;
  for (std::size_t n : sizes) {
    // Sizes are clipped to what remains, and zeros are skipped. For example, 10 bytes with sizes
    // {3, 4} give chunks of 3, 4 and the remaining 3.
    n = std::min(n, data.size() - pos);
    if (n == 0) continue;
    PeerSend(
        Bytes(data.begin() + static_cast<long>(pos), data.begin() + static_cast<long>(pos + n)),
        delay);
    pos += n;
  }
  // Every chunk has the same time, and same-time events run in post order, so the chunks arrive in
  // order.
  if (pos < data.size()) PeerSend(Bytes(data.begin() + static_cast<long>(pos), data.end()), delay);
}

void HeadlessSocket::PeerClose(Ms delay) {
  PostForConnection(delay, [this] {
    if (state_ != kSockConnected || peerClosed_) return;
    peerClosed_ = true;
    // With unread bytes waiting, PeerClosed is deferred until Take drains them.
    if (inbox_.empty()) RaisePeerClosed();
  });
}

}  // namespace plat
