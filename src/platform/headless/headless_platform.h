// The headless backend: virtual time that tests step, in-memory sockets and hall, and
// recorders for everything the program shows or plays.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/form.h"
#include "platform/platform.h"

namespace plat {

class HeadlessSocket;

// How a connection attempt to an address ends.
enum class ConnectOutcome { Accept, Refuse, NeverAnswer };

class HeadlessSound : public SoundDevice {
 public:
  bool Open() override;
  bool IsOpen() const override { return open_; }
  bool CreateBuffer(const std::string& path) override;
  bool HasBuffer() const override { return hasBuffer_; }
  void DropBuffer() override;
  void Play(bool looped) override;
  void Stop() override;
  void Rewind() override;
  void SetVolume(long hundredthsDb) override;

  bool deviceAvailable = true;
  // Called as the device opens: what else had happened by then.
  std::function<void()> onOpen;
  // Every call as a line: "open", "create <path>", "play once", "play looped", "stop",
  // "rewind", "volume -3000", "drop".
  std::vector<std::string> log;
  std::string bufferPath;  // the file the current buffer came from
  bool playing = false;
  bool looping = false;
  long volume = 0;

 private:
  bool open_ = false;
  bool hasBuffer_ = false;
};

struct HallMessage {
  std::string caption;
  std::uint32_t msg = 0, wParam = 0, lParam = 0;
  bool sent = false;  // SendMessage (reply wanted) rather than a post
};

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();
  ~HeadlessPlatform() override;

  // ---- driving time (tests)
  // Delivers everything due within the next ms, in time order, then stands at now + ms.
  void Advance(Ms ms);
  void RunPending() { Advance(0); }
  // Advances in 50 ms steps until pred() holds or maxMs have passed; true when it held.
  bool AdvanceUntil(const std::function<bool()>& pred, Ms maxMs, Ms step = 50);

  // ---- Platform
  Ms Now() const override { return now_; }
  ClockTime TimeOfDay() const override { return timeOfDay; }
  void Sleep(Ms ms) override;
  void Pump(Ms ms) override;
  int ScreenWidthPx() const override { return screenWidth; }
  int ScreenHeightPx() const override { return screenHeight; }
  void MessageBox(const std::string& text, const std::string& title) override;
  Picture ResourcePicture(int id, const std::string& type) override;
  Picture NamedPicture(const std::string& name) override;
  bool DecodeAhead(const Picture& picture) override;
  bool StretchAhead(const Picture& picture, int widthPx, int heightPx) override;
  // Only the header is read: the picture has the size it gives.
  Picture PictureFromBytes(const std::vector<std::uint8_t>& bytes, const std::string& key) override;
  double TextWidthPx(const std::string& fontName, double sizePt, bool bold,
                     const std::string& text) override;
  double TextHeightPx(const std::string& fontName, double sizePt, bool bold) override;
  SoundDevice& Sound() override { return sound; }
  std::unique_ptr<SocketImpl> CreateSocket() override;
  std::unique_ptr<FormView> CreateView(Form& f) override;
  void Navigate(WebBrowser& panel, const std::string& url) override;
  void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
  bool WindowExists(const std::string& caption) override;
  bool PostWindowMessage(const std::string& caption, std::uint32_t msg, std::uint32_t wParam,
                         std::uint32_t lParam) override;
  std::optional<std::uint32_t> SendWindowMessage(const std::string& caption, std::uint32_t msg,
                                                 std::uint32_t wParam,
                                                 std::uint32_t lParam) override;
  void BindWindow(Form& f, const std::string& caption) override;
  void UnbindWindow(Form& f) override;
  bool PreviousInstance() override { return previousInstance; }
  std::string ProgramFolder() const override { return programFolder; }
  std::string CommandLine() const override { return commandLine; }
  std::string Environment(const std::string& name) const override;
  bool SleepsThroughIdleTicks() const override { return sleepThroughIdleTicks; }
  [[noreturn]] void EndProgram(const std::string& where) override;
  [[noreturn]] void FailProgram(const std::string& where) override;

  // ---- the machine, set by tests
  int screenWidth = 1024;
  int screenHeight = 768;
  bool previousInstance = false;
  std::string programFolder = "/tmp/tarmj-test/bin";
  std::string commandLine;
  // The program's environment: only what a test puts here, never the test run's own.
  std::map<std::string, std::string> environment;
  ClockTime timeOfDay;
  // The scheduler sleeps through idle ticks as the program does (see Platform).
  bool sleepThroughIdleTicks = false;

  // Pictures that exist: resources by (type, id) and window pictures by name, with their
  // sizes in pixels.
  void AddResourcePicture(int id, const std::string& type, int w, int h);
  void AddNamedPicture(const std::string& name, int w, int h);
  // A window picture whose pixels can be read: w by h colours, row by row from the top left.
  void AddNamedPicture(const std::string& name, int w, int h, std::vector<Colour> pixels);

  // ---- what the program did
  struct Box {
    std::string text, title;
  };
  std::vector<Box> messageBoxes;
  std::vector<std::string> openedUrls;
  std::vector<Ms> sleeps;  // every blocking wait, in ms
  // Called as a blocking wait begins: what the program shows while it waits.
  std::function<void(Ms)> onSleep;
  // The keys of the pictures decoded ahead, in order; a picture is decoded once.
  std::vector<std::string> decodedAhead;
  // "key WxH" of each copy stretched ahead (StretchAhead), in order.
  std::vector<std::string> stretchedAhead;
  bool ended = false;
  std::string endedWhere;
  bool failed = false;      // ended by FailProgram
  std::string failureLine;  // what it wrote on standard error
  HeadlessSound sound;

  // ---- the hall: windows that exist, messages they received, how they answer
  std::set<std::string> windows;  // captions of the hall's windows
  std::vector<HallMessage> hallReceived;
  // The result a hall window returns to SendMessage; nullopt = it does not answer (the
  // sender waits the full 2 s).
  std::function<std::optional<std::uint32_t>(const HallMessage&)> hallAnswer;
  // The caption the form bound on the link, and the form itself.
  std::string boundCaption;
  Form* boundForm = nullptr;
  // The hall posts (or sends) a message to the bound window at the current time.
  void HallPostToClient(std::uint32_t msg, std::uint32_t wParam = 0, std::uint32_t lParam = 0);
  // Delivered at once; returns the window procedure's result (nullopt when nothing bound).
  std::optional<std::uint32_t> HallSendToClient(std::uint32_t msg, std::uint32_t wParam = 0,
                                                std::uint32_t lParam = 0);

  // ---- the network
  ConnectOutcome connectOutcome = ConnectOutcome::Accept;
  Ms connectDelay = 10;
  std::vector<std::string> connectAttempts;  // "host:port" of every Connect
  // Sockets the program made, oldest first.
  std::vector<HeadlessSocket*> sockets;
  HeadlessSocket& LastSocket();

  // ---- web panels: addresses that fail to load
  std::set<std::string> failingUrls;

  // ---- pointer input on a form, in client pixels, through the form's pointer rules as the
  // real window feeds them. Each returns the control whose handler ran (nullptr when none).
  // A button goes down and up; the backend keeps which buttons are held.
  Control* MouseDown(Form& f, double xPx, double yPx, int button = kLeftButton, int shift = 0);
  Control* MouseUp(Form& f, double xPx, double yPx, int button = kLeftButton, int shift = 0);
  // The second press of a double click (the window system's double-click event).
  Control* MouseDoubleDown(Form& f, double xPx, double yPx, int button = kLeftButton,
                           int shift = 0);
  // The pointer moves with `button` (a set of buttons) held, as MouseMove reports it.
  Control* MouseMove(Form& f, double xPx, double yPx, int button = 0, int shift = 0);
  // Press and release at one point; returns where the release went.
  Control* Click(Form& f, double xPx, double yPx, int button = kLeftButton);
  // Press, release, the double click's press and release, at one point.
  Control* DoubleClick(Form& f, double xPx, double yPx);
  // Clicks the centre of a control (press and release there).
  void ClickControl(Control& c, int button = kLeftButton);

  // ---- keys on a form, as the window system and a one-line edit box deliver them. A key
  // goes down through the form's routing (KeyDown); the character it types (Enter 13,
  // Backspace 8, Esc 27, a letter, a digit, the blank) reaches the focused text box's
  // KeyPress, and what the handler leaves of it edits the box at its caret (Backspace takes
  // the character before it; Enter and Esc change nothing); then the key comes up.
  void PressKey(Form& f, int keyCode, int shift = 0);
  // Text typed into the focused text box: each ASCII character as its key would type it;
  // any other character as an input method commits it, straight into the box.
  void TypeText(Form& f, const std::string& text);

 private:
  void DeliverUntil(Ms target);
  Ms now_ = 0;
  std::map<std::string, Picture> pictures_;  // window pictures by name
  // Resources by (id, type): looked up on every picture a frame shows, so by the number
  // first, without building the key text.
  std::map<std::pair<int, std::string>, Picture> resources_;
  std::set<std::string> presentPictures_;
  std::set<std::string> decodedKeys_;
  std::set<std::string> stretchedKeys_;
  int heldButtons_ = 0;
};

// A socket of the headless backend, with the test's end of the connection.
class HeadlessSocket : public SocketImpl {
 public:
  explicit HeadlessSocket(HeadlessPlatform& p);
  ~HeadlessSocket() override;
  void Connect(const std::string& host, int port) override;
  void Close() override;
  int State() const override { return state_; }
  void Send(const Bytes& data) override;
  std::size_t BytesWaiting() const override { return inbox_.size(); }
  Bytes Take(std::size_t most) override;

  // ---- the peer (tests)
  // Bytes from the peer, arriving at now + delay; split into several arrivals at the given
  // sizes (the rest in a last arrival).
  void PeerSend(const Bytes& data, Ms delay = 0);
  void PeerSendSplit(const Bytes& data, const std::vector<std::size_t>& sizes, Ms delay = 0);
  // The program learns of the close once it has taken every byte sent before it.
  void PeerClose(Ms delay = 0);
  // Everything the program sent on this socket, and the separate SendData calls.
  Bytes sent;
  std::vector<Bytes> sends;
  std::string host;
  int port = 0;

 private:
  HeadlessPlatform& platform_;
  // Posts fn for this connection; dropped when the socket is closed, reconnected or gone.
  void PostForConnection(Ms delay, std::function<void()> fn);
  void RaisePeerClosed();
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int state_ = kSockClosed;
  unsigned generation_ = 0;  // bumps on Connect/Close so stale events are dropped
  Bytes inbox_;
  bool peerClosed_ = false;  // the peer closed; raised once the inbox is taken
};

}  // namespace plat
