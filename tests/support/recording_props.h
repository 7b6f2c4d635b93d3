// A props component for tests: records every call as one line of text ("rec_state 1 -1",
// "SetKeyDown 112") and answers with values the test sets. Truth values are written as
// -1 and 0.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "props/props_component.h"

// Each override passes Add one line made of the call's name and its arguments joined by single
// spaces, so calls shows the order in which the program used the component. Answers come only from
// the public fields a test sets beforehand.
class RecordingPropsComponent : public PropsComponent {
 public:
  // Lines are appended in call order and never removed by the component, so a test that checks
  // only later calls clears this itself.
  std::vector<std::string> calls;
  // CheckSendBuff returns this as it stands and it does not follow items: queue two items and
  // leave it at 0, and the program is still told 0.
  Long sendBuffCount = 0;
  // Returned by GetScoreInfo, and only the value 1 makes it copy scoreText, prize and baoInfo out.
  Long scoreInfoResult = 0;
  // userinfoResult, videoResult and initResult are returned as they stand by SetUserinfo,
  // ShowVxVideo and Initdll.
  bool userinfoResult = true;
  bool videoResult = false;
  bool initResult = true;
  // What GetBaoInfo answers, and the chest data it fills in when it answers true.
  bool baoResult = false;
  // Copied field by field into GetBaoInfo's out-parameters. posCount starts at 15, so a test that
  // sets only baoResult still hands out that count.
  struct Chests {
    BaoPositions pos;
    Integer posCount = 15;
    BaoPoint centre;
    BaoSeatPoints seatPos;
    BaoPoint labelPos;
    plat::Bounded<Integer, 0, 1> anim;
    plat::Picture pic;
    BaoPoint picSize;
    plat::Picture openPic;
    BaoPoint openPicSize;
  } chests;

  // The items GetSendBuff hands out, oldest first; with none left it fills nothing.
  struct Item {
    Integer kind = -1;
    std::string text;
    std::vector<Long> rect;
    std::vector<Long> style;
    std::vector<Byte> frame;
  };
  std::deque<Item> items;
  // What GetScoreInfo fills in when it returns 1.
  plat::Bounded<std::string, 0, 3> scoreText;
  plat::Bounded<Double, 0, 3> prize;
  plat::Bounded2<std::string, 0, 1, 0, 3> baoInfo;
  // Runs after each call has been recorded, with its line (a component that acts back on
  // the program in the middle of a call).
  std::function<void(const std::string&)> onCall;

  bool Initdll(const std::string& userName, const std::string& login, const std::string& kind,
               std::uint64_t window, const std::string& name, Integer scaleMode,
               Integer initArg) override {
    Add("Initdll " + userName + " " + login + " " + kind + " " + std::to_string(window) + " " +
        name + " " + std::to_string(scaleMode) + " " + std::to_string(initArg));
    return initResult;
  }
  bool GetBaoInfo(BaoPositions& pos, Integer& posCount, BaoPoint& centre, BaoSeatPoints& seatPos,
                  BaoPoint& labelPos, plat::Bounded<Integer, 0, 1>& anim, plat::Picture& pic,
                  BaoPoint& picSize, plat::Picture& openPic, BaoPoint& openPicSize) override {
    Add("GetBaoInfo");
    // With baoResult false, every out-parameter keeps the value the caller passed in.
    if (baoResult) {
      pos = chests.pos;
      posCount = chests.posCount;
      centre = chests.centre;
      seatPos = chests.seatPos;
      labelPos = chests.labelPos;
      anim = chests.anim;
      pic = chests.pic;
      picSize = chests.picSize;
      openPic = chests.openPic;
      openPicSize = chests.openPicSize;
    }
    return baoResult;
  }
  // Only the frame's byte at kCmdOffset goes into the line; the rest of the frame is not recorded.
  void Rec_MSG(WireFrame& msg) override { Add("Rec_MSG " + std::to_string(msg(kCmdOffset))); }
  Long CheckSendBuff() override {
    Add("CheckSendBuff");
    return sendBuffCount;
  }
  void GetSendBuff(std::vector<Long>& style, std::vector<Long>& rect, Integer& kind,
                   std::vector<Byte>& frame, std::string& text, plat::Picture&) override {
    Add("GetSendBuff");
    // The call is recorded even when nothing is queued, and the trailing Picture parameter is
    // never written in either case.
    if (items.empty()) return;
    // The item is copied before pop_front, because pop_front destroys the front element.
    const Item item = items.front();
    items.pop_front();
    kind = item.kind;
    text = item.text;
    rect = item.rect;
    style = item.style;
    frame = item.frame;
  }
  Long GetScoreInfo(plat::Bounded<std::string, 0, 3>& text, plat::Bounded<Double, 0, 3>& prizes,
                    plat::Bounded2<std::string, 0, 1, 0, 3>& bao) override {
    Add("GetScoreInfo");
    // Any other result, such as 0 or 2, leaves the three out-parameters as the caller passed them.
    if (scoreInfoResult == 1) {
      text = scoreText;
      prizes = prize;
      bao = baoInfo;
    }
    return scoreInfoResult;
  }
  void InitShowNext(bool show) override { Add("InitShowNext " + Truth(show)); }
  void InitShowEnd() override { Add("InitShowEnd"); }
  // The three rec_state overloads all begin "rec_state <code>", so only the rest of the line tells
  // them apart: rec_state(5, true, 3) gives "rec_state 5 -1 3" and rec_state(5, true) gives
  // "rec_state 5 -1". Here sound is only read.
  void rec_state(Integer code, Integer& sound) override {
    Add("rec_state " + std::to_string(code) + " " + std::to_string(sound));
  }
  void rec_state(Integer code, bool occupied, Integer seat) override {
    Add("rec_state " + std::to_string(code) + " " + Truth(occupied) + " " + std::to_string(seat));
  }
  void rec_state(Integer code, bool up) override {
    Add("rec_state " + std::to_string(code) + " " + Truth(up));
  }
  bool SetUserinfo(std::string& userName, std::string& seatName, Integer seatBit, Integer seat,
                   bool hasCredit, Byte& sex, std::string& nameTag, std::string& face) override {
    Add("SetUserinfo " + userName + " " + seatName + " " + std::to_string(seatBit) + " " +
        std::to_string(seat) + " " + Truth(hasCredit) + " " + std::to_string(sex) + " " + nameTag +
        " " + face);
    return userinfoResult;
  }
  void ClearUser(Integer seat) override { Add("ClearUser " + std::to_string(seat)); }
  void Ainit(const std::string& file) override { Add("Ainit " + file); }
  void SetKeyDown(Integer keyCode) override { Add("SetKeyDown " + std::to_string(keyCode)); }
  void setbankstate(Integer state) override { Add("setbankstate " + std::to_string(state)); }
  void FixBuffPos() override { Add("FixBuffPos"); }
  void UpdataMyProp(bool update) override { Add("UpdataMyProp " + Truth(update)); }
  bool ShowVxVideo(Integer index, bool show, Integer x) override {
    Add("ShowVxVideo " + std::to_string(index) + " " + Truth(show) + " " + std::to_string(x));
    return videoResult;
  }
  void ShowGif(Integer which, bool show) override {
    Add("ShowGif " + std::to_string(which) + " " + Truth(show));
  }
  // flag is only read into the line and never written back.
  void InitExit(Integer& flag) override { Add("InitExit " + std::to_string(flag)); }

 private:
  static std::string Truth(bool b) { return b ? "-1" : "0"; }
  // The line is stored before onCall runs. A callback that reads calls therefore sees its own line
  // last, and one that calls the component again appends after it.
  void Add(std::string line) {
    calls.push_back(line);
    if (onCall) onCall(line);
  }
};

// Installs a recording component as the program's props component with the given state
// and returns it.
inline RecordingPropsComponent& InstallRecordingProps(Integer state) {
  auto component = std::make_unique<RecordingPropsComponent>();
  // The reference is taken before the move, because component no longer holds the object after the
  // move.
  RecordingPropsComponent& ref = *component;
  Prop_GameDll = std::move(component);
  Prop_GameDllState = state;
  return ref;
}
