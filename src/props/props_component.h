// The props component: a plug-in outside the program (treasure chests, prop bank, prop
// messages, settlement texts) that the client drives through these methods, the
// program-wide link to it, and the null component of a client without the plug-in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bounded.h"
#include "platform/picture.h"
#include "state/props_state.h"
#include "state/types.h"
#include "state/wire.h"

// The codes of rec_state: what changed on the table.
constexpr Integer kRecStateSound = 1;
constexpr Integer kRecStateSeat = 2;
constexpr Integer kRecStateLink = 3;

// The component's scale modes.
constexpr Integer kPropsFullSize = 1;
constexpr Integer kPropsReduced = 2;

class PropsComponent {
 public:
  virtual ~PropsComponent() = default;

  // At load, with the user name, the login string, "DLL", the main window's native id (0
  // when none), "newvxp", the scale mode and the hall's props argument. True: loaded.
  virtual bool Initdll(const std::string& userName, const std::string& login,
                       const std::string& kind, std::uint64_t window, const std::string& name,
                       Integer scaleMode, Integer initArg) = 0;
  // After Initdll. True: chests are offered, and the chest data is filled (positions for
  // posCount chest pictures, at most 15).
  virtual bool GetBaoInfo(BaoPositions& pos, Integer& posCount, BaoPoint& centre,
                          BaoSeatPoints& seatPos, BaoPoint& labelPos,
                          plat::Bounded<Integer, 0, 1>& anim, plat::Picture& pic, BaoPoint& picSize,
                          plat::Picture& openPic, BaoPoint& openPicSize) = 0;

  // A frame for the component; the frame still goes on afterwards.
  virtual void Rec_MSG(WireFrame& msg) = 0;
  // Number of queued items; 0 or less: none.
  virtual Long CheckSendBuff() = 0;
  // Fills the next item: style (interval, ticks shown, font size, fore colour,
  // alignment), rect (width, height, left, top), kind 0..5, a frame, a text, a picture.
  // The arrays are the component's own, of whatever length it makes them: the caller
  // checks their lengths.
  virtual void GetSendBuff(std::vector<Long>& style, std::vector<Long>& rect, Integer& kind,
                           std::vector<Byte>& frame, std::string& text, plat::Picture& picture) = 0;
  // Per seat the settlement line, the chest prize, and (name, prize lines); 1 once the
  // result data is filled.
  virtual Long GetScoreInfo(plat::Bounded<std::string, 0, 3>& scoreText,
                            plat::Bounded<Double, 0, 3>& prize,
                            plat::Bounded2<std::string, 0, 1, 0, 3>& baoInfo) = 0;
  virtual void InitShowNext(bool show) = 0;
  // The result data follows through GetScoreInfo.
  virtual void InitShowEnd() = 0;
  // kRecStateSound: the sound switch follows g_bSound.
  virtual void rec_state(Integer code, Integer& sound) = 0;
  // kRecStateSeat: a seat (relative seat) is occupied or not.
  virtual void rec_state(Integer code, bool occupied, Integer seat) = 0;
  // kRecStateLink: the link to the server is up or down.
  virtual void rec_state(Integer code, bool up) = 0;
  // False: the caller closes the component.
  virtual bool SetUserinfo(std::string& userName, std::string& seatName, Integer seatBit,
                           Integer seat, bool hasCredit, Byte& sex, std::string& nameTag,
                           std::string& face) = 0;
  virtual void ClearUser(Integer seat) = 0;
  virtual void Ainit(const std::string& file) = 0;
  virtual void SetKeyDown(Integer keyCode) = 0;
  // The prop bank: 0 opens the prop store; 2 is what the exit paths (the exit button, Esc)
  // and the side windows tell it.
  virtual void setbankstate(Integer state) = 0;
  virtual void FixBuffPos() = 0;
  virtual void UpdataMyProp(bool update) = 0;
  // Shows (or hides) video index beside the own seat; True when it is shown.
  virtual bool ShowVxVideo(Integer index, bool show, Integer x) = 0;
  // Animation 1 (a chest opened) shown or ended.
  virtual void ShowGif(Integer which, bool show) = 0;
  // Closing: flag 1 when the program ends, else 0.
  virtual void InitExit(Integer& flag) = 0;
};

// The component a client without the plug-in would hold: it accepts every call and has
// nothing to give.
class NullPropsComponent : public PropsComponent {
 public:
  bool Initdll(const std::string&, const std::string&, const std::string&, std::uint64_t,
               const std::string&, Integer, Integer) override {
    return false;
  }
  bool GetBaoInfo(BaoPositions&, Integer&, BaoPoint&, BaoSeatPoints&, BaoPoint&,
                  plat::Bounded<Integer, 0, 1>&, plat::Picture&, BaoPoint&, plat::Picture&,
                  BaoPoint&) override {
    return false;
  }
  void Rec_MSG(WireFrame&) override {}
  Long CheckSendBuff() override { return 0; }
  void GetSendBuff(std::vector<Long>&, std::vector<Long>&, Integer&, std::vector<Byte>&,
                   std::string&, plat::Picture&) override {}
  Long GetScoreInfo(plat::Bounded<std::string, 0, 3>&, plat::Bounded<Double, 0, 3>&,
                    plat::Bounded2<std::string, 0, 1, 0, 3>&) override {
    return 0;
  }
  void InitShowNext(bool) override {}
  void InitShowEnd() override {}
  void rec_state(Integer, Integer&) override {}
  void rec_state(Integer, bool, Integer) override {}
  void rec_state(Integer, bool) override {}
  bool SetUserinfo(std::string&, std::string&, Integer, Integer, bool, Byte&, std::string&,
                   std::string&) override {
    return false;
  }
  void ClearUser(Integer) override {}
  void Ainit(const std::string&) override {}
  void SetKeyDown(Integer) override {}
  void setbankstate(Integer) override {}
  void FixBuffPos() override {}
  void UpdataMyProp(bool) override {}
  bool ShowVxVideo(Integer, bool, Integer) override { return false; }
  void ShowGif(Integer, bool) override {}
  void InitExit(Integer&) override {}
};

// The component, once created (set means it exists), and its state: 0 none, -1 failed or
// starting, 1 loaded, 2 loaded with treasure-chest data; active while above 0.
extern std::unique_ptr<PropsComponent> Prop_GameDll;
extern Integer Prop_GameDllState;

// The component exists and is active: the only state in which it is called.
bool PropsActive();

// No component and state 0, as at program start.
void InitPropsState();
// Starts the plug-in (plugin/libtarmj_props.so in the program's folder) and sets
// Prop_GameDllState: -1 when its file is missing or the client is not at a table, 1 or 2
// once loaded, 0 when it refused or could not be created (the next player record tries
// again). The component, once created, is kept and started again later. True when it is
// active afterwards.
bool InitGameDll();
// Closes the component (flag 0 when leaving the table, 1 when the program ends): its timers,
// the chest countdown and pictures and the label put away; nothing while Prop_GameDllState
// is below 1.
void ExitGameDll(Integer flag);
