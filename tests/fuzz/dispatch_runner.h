// Running one dispatcher fuzz input: the input's format, the start state every input gets,
// and two ways to reach it. RunFresh builds it the long way (a new backend, the catalogue's
// pictures, both layout passes); FastDispatch lays the window out once per scale and puts
// the same state back before each input. Both return the end state as text, so that tests
// (and the fuzz target's verifying mode) can prove that they agree.
//
// Input: the own seat, a byte of switches (1 props component, 2 watching mode, 4 small
// layout), then frames, each an instruction byte, a fill byte, a length byte and that many
// bytes written from offset 4 on; the rest of the frame holds the fill byte. Each frame goes
// through RecvFrame and DispatchInstruction, then 50 ms pass.
//
// The hand record file lives in a folder of the process's own, emptied before each input:
// the inputs share no file, and none writes where the player's own record lives.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "dispatch/dispatcher.h"
#include "fuzz/form_snapshot.h"
#include "net/recv_frame.h"
#include "net/rings.h"
#include "platform/failure.h"
#include "platform/form.h"
#include "platform/headless/headless_platform.h"
#include "props/props_component.h"
#include "results/hand_records.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/link_state.h"
#include "state/table_state.h"
#include "support/table_layout.h"
#include "wiring/program_state.h"

namespace fuzzing {

constexpr const char* kHall = "hall";
constexpr std::uint32_t kRandomSeed = 1;
constexpr std::size_t kFirstWritten = kCmdOffset + 1;

inline int VariantOf(std::uint8_t switches) {
  return (switches & 4) != 0 ? 1 : 0;
}
inline float ScaleOf(int variant) {
  return variant == 1 ? 0.78125f : 1.0f;
}

// The folder of the hand record file, made at the first use and removed when the process
// exits. In memory where the system has such a folder: every save of the record waits until
// the file is on the disk, which in a disk-backed temporary folder made replaying a grown
// corpus a fifth slower.
inline const std::string& RecordsFolder() {
  // Never destroyed: the removal at exit still needs the name.
  static const std::string* folder = [] {
    std::error_code ec;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path parent =
        std::filesystem::is_directory(memory, ec) && access(memory.c_str(), W_OK | X_OK) == 0
            ? memory
            : std::filesystem::temp_directory_path();
    std::string path = (parent / "tarmj-fuzz-XXXXXX").string();
    if (mkdtemp(path.data()) == nullptr) throw plat::RuntimeFailure("no folder for the records");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(RecordsFolder(), ec);
    });
    return new std::string(path);
  }();
  return *folder;
}

// The headless backend, telling which forms still have their view (a form's view lives as
// long as the form) and how many controls each has unloaded: a restore may only touch
// controls of a window that has lost none since it was bound.
class WatchedPlatform : public plat::HeadlessPlatform {
 public:
  WatchedPlatform() { environment["TARMJ_DATA_DIR"] = RecordsFolder(); }
  std::unique_ptr<plat::FormView> CreateView(plat::Form& f) override {
    return std::make_unique<View>(*this, f, ++lastView_);
  }
  // The number of the form's view, 0 when the form is gone.
  unsigned ViewOf(const plat::Form* f) const {
    auto it = views_.find(f);
    return it == views_.end() ? 0 : it->second.serial;
  }
  unsigned RemovedFrom(const plat::Form* f) const {
    auto it = views_.find(f);
    return it == views_.end() ? 0 : it->second.removed;
  }

 private:
  struct Watch {
    unsigned serial;
    unsigned removed;
  };
  class View : public plat::FormView {
   public:
    View(WatchedPlatform& p, const plat::Form& f, unsigned serial)
        : p_(p), f_(&f), serial_(serial) {
      p_.views_[f_] = {serial_, 0};
    }
    ~View() override {
      auto it = p_.views_.find(f_);
      if (it != p_.views_.end() && it->second.serial == serial_) p_.views_.erase(it);
    }
    void Invalidate(const plat::RectPx&) override {}
    void NativeChanged(plat::Control&) override {}
    void ControlRemoved(plat::Control&) override { ++p_.views_[f_].removed; }
    void WindowChanged() override {}
    void FocusChanged(plat::Control*) override {}
    void StartSystemMove() override {}
    void Activate() override {}
    void SendToBack() override {}

   private:
    WatchedPlatform& p_;
    const plat::Form* f_;
    unsigned serial_;
  };
  std::map<const plat::Form*, Watch> views_;
  unsigned lastView_ = 0;
};

// What laying the window out (LayOutMainForm: the scale, the picture tables, both passes)
// leaves in program-wide state beyond its start values: taken after a real layout, put
// back after InitProgramState. One list serves both ways.
inline auto LayoutGlobals() {
  return std::tie(g_scaleX, g_scaleY, g_anNiuGif, g_paiGif, g_operationGif, g_diceGif, g_wordGif,
                  g_touGif, g_switchGif, g_zhiNanGif, g_koupaiGif, g_windGif, g_tsSpeakGif,
                  g_fengGif, g_speakGif, g_dieFaceGif, g_anNiuDown, g_anNiuHover, g_kouTotalNum,
                  g_wealth, g_wealthText, g_bShuffleArmed, g_bWindDraw, g_bHistory, g_drawFrames,
                  g_turnNum, g_windNum, g_handPhase, g_bFirstImage, g_bSpeakBox, g_infoX, g_infoY,
                  g_bPropExitPending, g_resultPhase, g_infoMark);
}
template <typename... T>
std::tuple<T...> ValuesOf(const std::tuple<T&...>&);
using LayoutState = decltype(ValuesOf(LayoutGlobals()));

inline MainFormT* LiveMainForm() {
  for (plat::Form* f : plat::FormRegistry::Instance().Forms()) {
    if (auto* main = dynamic_cast<MainFormT*>(f)) return main;
  }
  return nullptr;
}

inline std::vector<plat::Timer*> MainTimers(MainFormT& f) {
  return {&f.TimerBong, &f.TimerKeepAlive, &f.TimerShuffle};
}
inline std::vector<plat::TcpClient*> MainSockets(MainFormT& f) {
  return {&f.Winsock1};
}

// The part of the start that every input shares, once the window is laid out: the own
// seat and name, the switches, and the connection to the server.
inline void StartInput(plat::HeadlessPlatform& p, std::uint8_t seat, std::uint8_t switches) {
  // What an earlier input saved would otherwise be what this one loads, and each save
  // rewrites the whole file: it grew with every hand's end the inputs reached.
  std::error_code ec;
  std::filesystem::remove(RecordsFolder() + "/info.vx", ec);
  ForgetHandRecordFile();
  custom(0).seat = seat & 15;
  Detail(0).username = "Tom";
  if ((switches & 1) != 0) {
    Prop_GameDll = std::make_unique<NullPropsComponent>();
    Prop_GameDllState = 1;
  }
  g_bWatch = (switches & 2) != 0 ? -1 : 0;
  MainForm().Winsock1.Connect();
  p.Advance(p.connectDelay);
}

inline void RunFrames(plat::HeadlessPlatform& p, const std::uint8_t* data, std::size_t size) {
  std::size_t pos = 2;
  while (pos + 3 <= size) {
    WireFrame frame;
    frame.Fill(data[pos + 1]);
    frame(kCmdHighOffset) = 0;
    frame(kCmdOffset) = data[pos];
    const std::size_t length =
        std::min<std::size_t>({data[pos + 2], size - pos - 3, kFrameSize - kFirstWritten});
    pos += 3;
    for (std::size_t i = 0; i < length; ++i)
      frame(static_cast<int>(kFirstWritten + i)) = data[pos + i];
    pos += length;
    AppendToRecvRing(&*frame.begin(), kFrameSize);
    RecvFrame(g_recvBuf);
    DispatchInstruction(Rinfo);
    p.Advance(50);
  }
}

// Everything an input can leave behind that a test can see: the windows, the main window's
// timers, the time that passed, and what went to the hall, the server, the sound device and
// the screen.
inline std::string WriteState(plat::HeadlessPlatform& p, plat::Ms start) {
  std::ostringstream out;
  out << "time " << p.Now() - start << "\n";
  for (plat::Form* f : plat::FormRegistry::Instance().Forms())
    WriteForm(*f, out);
  if (MainFormT* main = LiveMainForm()) {
    for (plat::Timer* t : MainTimers(*main))
      out << "timer " << t->Name() << " " << t->Interval() << " " << t->Enabled() << "\n";
  }
  for (const plat::HeadlessSocket* s : p.sockets) {
    out << "socket " << s->host << ":" << s->port << " state=" << s->State()
        << " sends=" << s->sends.size() << " sent=";
    for (std::uint8_t b : s->sent)
      out << static_cast<int>(b) << ",";
    out << "\n";
  }
  for (const std::string& a : p.connectAttempts)
    out << "connect " << a << "\n";
  for (const plat::HeadlessPlatform::Box& b : p.messageBoxes)
    out << "box " << b.title << ": " << b.text << "\n";
  for (const std::string& url : p.openedUrls)
    out << "opened " << url << "\n";
  for (plat::Ms ms : p.sleeps)
    out << "sleep " << ms << "\n";
  for (const plat::HallMessage& m : p.hallReceived) {
    out << "hall " << m.caption << " " << m.msg << " " << m.wParam << " " << m.lParam << " "
        << m.sent << "\n";
  }
  out << "bound " << p.boundCaption << "\n";
  out << "ended " << p.ended << " " << p.endedWhere << " failed " << p.failed << "\n";
  out << "sound open=" << p.sound.IsOpen() << " buffer=" << p.sound.bufferPath
      << " playing=" << p.sound.playing << " looping=" << p.sound.looping
      << " volume=" << p.sound.volume << "\n";
  for (const std::string& line : p.sound.log)
    out << "sound " << line << "\n";
  return out.str();
}

// Where two states first differ, as "line N" and the line of each; "" when they agree.
inline std::string FirstDifference(const std::string& fresh, const std::string& restored) {
  if (fresh == restored) return "";
  std::size_t line = 1, start = 0;
  for (std::size_t i = 0; i < fresh.size() && i < restored.size() && fresh[i] == restored[i]; ++i) {
    if (fresh[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  auto lineAt = [start](const std::string& s) {
    const std::size_t end = s.find('\n', start);
    return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
  };
  return "line " + std::to_string(line) + "\n  fresh:    " + lineAt(fresh) +
         "\n  restored: " + lineAt(restored);
}

// The start state built the long way, as every input once got it: a new backend, the
// catalogue's pictures, both layout passes. Needs the form registry to itself.
inline std::string RunFresh(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return "";
  if (!plat::FormRegistry::Instance().Forms().empty()) {
    throw plat::RuntimeFailure("RunFresh needs an empty form registry");
  }
  auto p = std::make_unique<WatchedPlatform>();
  plat::InstallPlatform(p.get());
  p->SeedRandom(kRandomSeed);
  InitProgramState();
  AddCataloguePictures(*p);
  p->windows = {kHall};
  g_hallCaption = kHall;
  g_voicePath = "/nonexistent/voices/";
  LayOutMainForm(ScaleOf(VariantOf(data[1])));
  try {
    StartInput(*p, data[0], data[1]);
    RunFrames(*p, data, size);
  } catch (const plat::ProgramEnded&) {
    // A frame the dispatcher could not take ends the program, as it should.
  }
  std::string state = WriteState(*p, 0);
  plat::FormRegistry::Instance().Clear();
  Prop_GameDll.reset();
  plat::InstallPlatform(nullptr);
  return state;
}

// The same start state, put back over a window laid out once per scale.
//
// Why the restore is complete enough: an input reaches the program only through the
// dispatcher and the loop, and what they can change comes back before the next input.
// - Program-wide state: InitProgramState resets all of it; the share the layout leaves in
//   it is put back as a real layout left it (LayoutGlobals). The props component, the
//   watch flag and the own seat are set per input, as before.
// - The main window: every property the model lets code set (geometry, visibility,
//   pictures, captions, fonts, colours, list items, text, web addresses, paintings), the
//   drawing order, the focus and the handlers come back from a snapshot taken after a
//   real layout at the input's scale. A window that was unloaded, or lost or gained a
//   control, is laid out again instead (checked through its view, which lives as long as
//   it does). Its three timers take the snapshot's interval and state again, restarting
//   from the input's start as at creation; its socket is closed (its queued events drop)
//   and connected again, as a new one is.
// - Other windows (the notices the arms open) are unloaded without running their
//   handlers, as clearing the registry dropped them.
// - The backend: its recorders are emptied and the random generator seeded. What cannot be
//   reset from outside (an opened sound device, a bound window link, any event still
//   queued, a socket left by another window) makes a new backend. The clock starts every
//   input on a multiple of 2^32 ms: code measures spans, and the one use of the time
//   itself (the voice draw seeds its generator with it) keeps only the low 32 bits.
// Not restored, as they were not before either: statics private to a source file, which
// outlived inputs in the same process already, and what game code cannot reach (a form's
// activation count, the handlers of a control array as a whole). The unit test and
// TARMJ_FUZZ_VERIFY compare the end state of inputs run this way, after others, with
// RunFresh's.
class FastDispatch {
 public:
  FastDispatch() = default;
  FastDispatch(const FastDispatch&) = delete;
  FastDispatch& operator=(const FastDispatch&) = delete;
  ~FastDispatch() { Release(); }

  // Runs the input from the start state and leaves its end state for State().
  void Run(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    const int v = VariantOf(data[1]);
    if (!platform_) NewBackend();
    plat::InstallPlatform(platform_.get());
    if (restoredFor_ != v) Restore(v);
    restoredFor_ = -1;
    lastVariant_ = v;
    try {
      StartInput(*platform_, data[0], data[1]);
      RunFrames(*platform_, data, size);
    } catch (const plat::ProgramEnded&) {
      // A frame the dispatcher could not take ends the program, as it should.
    }
  }

  std::string State() const { return WriteState(*platform_, start_); }

  // Puts the last input's start state back now rather than before the next input: what
  // the input allocated is then freed within its own run, as libFuzzer's leak check expects
  // (it runs an input again, under LeakSanitizer, when it allocated more than it freed).
  void PutBack() {
    if (lastVariant_ < 0) return;
    plat::InstallPlatform(platform_.get());
    Restore(lastVariant_);
    restoredFor_ = lastVariant_;
  }

  // Drops the windows (keeping the backend, its pictures and the snapshots), so that
  // RunFresh may use the registry.
  void Release() {
    if (!platform_) return;
    plat::InstallPlatform(platform_.get());
    plat::FormRegistry::Instance().Clear();
    Prop_GameDll.reset();
    bound_ = {};
    restoredFor_ = -1;
    plat::InstallPlatform(nullptr);
  }

  // How often the window had to be laid out again, and a new backend made.
  int Layouts() const { return layouts_; }
  int Backends() const { return backends_; }

 private:
  static constexpr plat::Ms kEpoch = plat::Ms{1} << 32;

  struct Variant {
    bool taken = false;
    FormSnapshot controls;
    LayoutState state;
  };
  struct Binding {
    MainFormT* form = nullptr;
    unsigned view = 0, removed = 0;
    std::size_t controls = 0;
    std::array<std::vector<plat::Control*>, 2> targets;  // per variant, bound on first use
  };

  // The start state of an input of variant v.
  void Restore(int v) {
    Prop_GameDll.reset();
    if (!Tidy()) NewBackend();
    if (!bound_.form || !variants_[v].taken) LayOut(v);
    std::vector<plat::Control*>& targets = bound_.targets[v];
    if (targets.empty()) targets = variants_[v].controls.Bind(*bound_.form);
    if (targets.empty()) {
      LayOut(v);
      targets = variants_[v].controls.Bind(*bound_.form);
    }

    // Nothing is armed or queued now: the jump delivers nothing.
    platform_->Advance((kEpoch - platform_->Now() % kEpoch) % kEpoch);
    start_ = platform_->Now();
    InitProgramState();
    LayoutGlobals() = variants_[v].state;
    g_hallCaption = kHall;
    g_voicePath = "/nonexistent/voices/";

    MainFormT& form = *bound_.form;
    const Variant& variant = variants_[v];
    bool navigated = false;
    variant.controls.RestoreProperties(form, targets, MainTimers(form), MainSockets(form),
                                       navigated);
    // The web panels' answers to the restoring navigation, heard by nobody.
    if (navigated) platform_->RunPending();
    variant.controls.RestoreHandlers(form, targets, MainTimers(form), MainSockets(form));
    ResetRecorders();
  }

  // Undoes what the last input left outside program-wide state; false when only a new
  // backend can.
  bool Tidy() {
    WatchedPlatform& p = *platform_;
    for (plat::Form* f : plat::FormRegistry::Instance().Forms()) {
      if (f == bound_.form) continue;
      f->OnUnload = nullptr;
      plat::UnloadForm(*f);
    }
    plat::FormRegistry::Instance().Purge();
    if (!BoundIntact()) {
      plat::FormRegistry::Instance().Clear();
      bound_ = {};
    }
    if (bound_.form) {
      bound_.form->Winsock1.Close();
      for (plat::Timer* t : MainTimers(*bound_.form))
        t->SetEnabled(false);
    }
    const std::size_t ownSockets = bound_.form ? 1 : 0;
    return !p.sound.IsOpen() && !p.sound.HasBuffer() && !p.boundForm &&
           p.sockets.size() == ownSockets && !p.Loop().NextDue();
  }

  bool BoundIntact() const {
    MainFormT* main = LiveMainForm();
    return main && main == bound_.form && !main->Unloaded() &&
           platform_->ViewOf(main) == bound_.view &&
           platform_->RemovedFrom(main) == bound_.removed &&
           CountControls(*main) + 1 == bound_.controls;
  }

  void NewBackend() {
    if (platform_) {
      plat::InstallPlatform(platform_.get());
      plat::FormRegistry::Instance().Clear();
      plat::InstallPlatform(nullptr);
    }
    bound_ = {};
    // The snapshots hold the old backend's pictures.
    for (Variant& v : variants_)
      v = Variant{};
    platform_ = std::make_unique<WatchedPlatform>();
    plat::InstallPlatform(platform_.get());
    AddCataloguePictures(*platform_);
    ++backends_;
  }

  // The window laid out afresh at the variant's scale, its snapshot taken if there is none.
  void LayOut(int v) {
    plat::FormRegistry::Instance().Clear();
    bound_ = {};
    InitProgramState();
    MainFormT& form = LayOutMainForm(ScaleOf(v));
    ++layouts_;
    if (!variants_[v].taken) {
      variants_[v].controls = FormSnapshot::Take(form, MainTimers(form), MainSockets(form));
      variants_[v].state = LayoutGlobals();
      variants_[v].taken = true;
      const std::string why = variants_[v].controls.NotRestorable();
      if (!why.empty())
        throw plat::RuntimeFailure("the laid-out window cannot be restored: " + why);
    }
    bound_.form = &form;
    bound_.view = platform_->ViewOf(&form);
    bound_.removed = platform_->RemovedFrom(&form);
    bound_.controls = variants_[v].controls.Size();
    for (plat::Timer* t : MainTimers(form))
      t->SetEnabled(false);
  }

  void ResetRecorders() {
    WatchedPlatform& p = *platform_;
    p.SeedRandom(kRandomSeed);
    p.messageBoxes.clear();
    p.openedUrls.clear();
    p.sleeps.clear();
    p.decodedAhead.clear();
    p.ended = false;
    p.endedWhere.clear();
    p.failed = false;
    p.failureLine.clear();
    p.sound.log.clear();
    p.sound.bufferPath.clear();
    p.sound.playing = false;
    p.sound.looping = false;
    p.sound.volume = 0;
    p.sound.deviceAvailable = true;
    p.windows = {kHall};
    p.hallReceived.clear();
    p.hallAnswer = nullptr;
    p.connectAttempts.clear();
    p.failingUrls.clear();
    for (plat::HeadlessSocket* s : p.sockets) {
      s->sent.clear();
      s->sends.clear();
      s->host.clear();
      s->port = 0;
    }
  }

  std::unique_ptr<WatchedPlatform> platform_;
  std::array<Variant, 2> variants_;
  Binding bound_;
  plat::Ms start_ = 0;
  int restoredFor_ = -1;  // the variant whose start state stands now, -1 for none
  int lastVariant_ = -1;
  int layouts_ = 0;
  int backends_ = 0;
};

}  // namespace fuzzing
