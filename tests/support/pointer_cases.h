// Pointer gestures and the events they must raise, whichever backend feeds them: one table,
// played through the headless backend (tests/platform) and through the Qt window with
// synthetic events (tests/qt).
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/form.h"

namespace pointer_cases {

// A single table of pointer gestures and the handler events each must produce, shared by the
// headless and the Qt tests. Board builds a form whose controls, its array and the form itself
// push every mouse event they get into `events`. A Case may first change the board in `arrange`.
// It then gives raw Steps in form client pixels and the Events expected. Play walks a gesture,
// tracking which buttons are held, and hands each step to a backend's own `send`, after which the
// test compares `events` with `want`.
constexpr double kTw = plat::kTwipsPerPixel;
constexpr int kLeft = plat::kLeftButton;
constexpr int kRight = plat::kRightButton;

// What one handler saw.
struct Event {
  std::string who;   // the control's name; array members as "T(1)"
  std::string what;  // down, up, move, click, dblclick
  int button = 0;    // of move: the buttons held
  int shift = 0;
  double x = 0, y = 0;  // relative to the control, in the units its handlers use
  // The defaulted comparison checks every field, so button, shift and both coordinates must match;
  // clicks and double clicks leave them at zero on both sides.
  bool operator==(const Event&) const = default;
};

// Clicks and double clicks print only who and what, since their other fields are always zero here.
inline std::ostream& operator<<(std::ostream& os, const Event& e) {
  os << e.who << ' ' << e.what;
  if (e.what != "click" && e.what != "dblclick") {
    os << " button " << e.button << " shift " << e.shift << " at " << e.x << ',' << e.y;
  }
  return os;
}

inline Event Down(const std::string& who, double x, double y, int button = kLeft, int shift = 0) {
  return {who, "down", button, shift, x, y};
}
inline Event Up(const std::string& who, double x, double y, int button = kLeft, int shift = 0) {
  return {who, "up", button, shift, x, y};
}
// Takes the buttons held, not one button, and always reports shift 0; a recorded move with shift
// bits set would not match it.
inline Event MoveTo(const std::string& who, double x, double y, int buttons) {
  return {who, "move", buttons, 0, x, y};
}
inline Event ClickOf(const std::string& who) {
  return {who, "click"};
}
inline Event DblClickOf(const std::string& who) {
  return {who, "dblclick"};
}

// A form in twips, 400x300 pixels:
// - A (10,10)-(110,110) and B (50,50)-(150,150), B in front;
// - Box, a picture box in pixels at (200,20)-(350,170), holding C at (10,10)-(50,50) of it;
// - the array T: T(0) at (200,200)-(240,240), T(1) at (260,200)-(300,240).
// Every handler records what it saw.
class Board : public plat::Form {
 public:
  // Sizes are pixels times kTw because the form works in twips; only C, inside Box, is given bare
  // pixel numbers.
  Board() : plat::Form("Board") {
    Move(0, 0, 400 * kTw, 300 * kTw);
    a = &Add<plat::Image>("A");
    Place(*a, 10 * kTw, 10 * kTw, 100 * kTw, 100 * kTw);
    b = &Add<plat::Image>("B");
    Place(*b, 50 * kTw, 50 * kTw, 100 * kTw, 100 * kTw);
    box = &Add<plat::PictureBox>("Box");
    box->Move(200 * kTw, 20 * kTw, 150 * kTw, 150 * kTw);
    // C's placement below is given in pixels, so it relies on this scale mode being set first.
    box->SetScaleMode(plat::ScaleMode::Pixels);
    c = &Add<plat::Image>("C", box);
    Place(*c, 10, 10, 40, 40);
    tiles = &AddArray<plat::Image>("T");
    Place((*tiles)(0), 200 * kTw, 200 * kTw, 40 * kTw, 40 * kTw);
    // T(1) is given only a new left and made visible, so for the layout above its top and size
    // must come from T(0).
    tiles->Load(1);
    (*tiles)(1).SetLeft(260 * kTw);
    (*tiles)(1).SetVisible(true);
    // The form is recorded under its own name, "Board", which is what the cases expect for points
    // outside every control.
    for (plat::Control* x : std::initializer_list<plat::Control*>{this, a, b, box, c})
      Record(*x);
    RecordArray();
  }

  std::vector<Event> events;
  plat::Image* a;
  plat::Image* b;
  plat::PictureBox* box;
  plat::Image* c;
  plat::ControlArray<plat::Image>* tiles;

 private:
  // Every Image is placed through here, so all of them are stretched to the size given.
  static void Place(plat::Image& i, double left, double top, double width, double height) {
    i.SetStretch(true);
    i.Move(left, top, width, height);
  }
  // The name is copied into each lambda, so every handler tags events with its own control even if
  // handlers are later wrapped.
  void Record(plat::Control& x) {
    const std::string who = x.Name();
    x.OnMouseDown = [this, who](int button, int shift, double px, double py) {
      events.push_back(Down(who, px, py, button, shift));
    };
    x.OnMouseUp = [this, who](int button, int shift, double px, double py) {
      events.push_back(Up(who, px, py, button, shift));
    };
    x.OnMouseMove = [this, who](int buttons, int shift, double px, double py) {
      // Built inline rather than with MoveTo so that the shift bits the handler got are kept.
      events.push_back({who, "move", buttons, shift, px, py});
    };
    x.OnClick = [this, who] { events.push_back(ClickOf(who)); };
    x.OnDblClick = [this, who] { events.push_back(DblClickOf(who)); };
  }
  // Array handlers get the index first; it is turned into "T(index)" to match the names the cases
  // use.
  void RecordArray() {
    auto who = [](int index) { return "T(" + std::to_string(index) + ")"; };
    tiles->OnMouseDown = [this, who](int index, int button, int shift, double px, double py) {
      events.push_back(Down(who(index), px, py, button, shift));
    };
    tiles->OnMouseUp = [this, who](int index, int button, int shift, double px, double py) {
      events.push_back(Up(who(index), px, py, button, shift));
    };
    tiles->OnMouseMove = [this, who](int index, int buttons, int shift, double px, double py) {
      events.push_back({who(index), "move", buttons, shift, px, py});
    };
    tiles->OnClick = [this, who](int index) { events.push_back(ClickOf(who(index))); };
    tiles->OnDblClick = [this, who](int index) { events.push_back(DblClickOf(who(index))); };
  }
};

// One raw pointer event, at a point in form client pixels. A move carries no button of its
// own: it reports the buttons held.
enum class Act { Press, Release, DoublePress, Move };
// A Move's button field is ignored by Play; only presses and releases change the buttons held.
struct Step {
  Act act;
  double x, y;
  int button = kLeft;
  int shift = 0;
};

struct Case {
  const char* name;
  std::function<void(Board&)> arrange;  // changes to the board before the gesture
  std::vector<Step> gesture;
  std::vector<Event> want;
};

// Plays a gesture, keeping which buttons are held as the window system does: `send` gets
// each step and the buttons held once it has happened.
template <typename Send>
void Play(const std::vector<Step>& gesture, Send&& send) {
  // Presses and double presses set their button's bit and releases clear it; e.g. pressing kLeft,
  // then kRight, then releasing kRight leaves held at kLeft.
  int held = 0;
  for (const Step& s : gesture) {
    if (s.act == Act::Press || s.act == Act::DoublePress) held |= s.button;
    if (s.act == Act::Release) held &= ~s.button;
    send(s, held);
  }
}

// A press and a release of one button at one point, with the same shift on both.
inline std::vector<Step> ClickAt(double x, double y, int button = kLeft, int shift = 0) {
  return {{Act::Press, x, y, button, shift}, {Act::Release, x, y, button, shift}};
}

// Expected coordinates are the press point minus the control's corner; e.g. (75,75) on B at
// (50,50) gives 25,25 pixels, so 25*kTw. Inside Box they stay pixels: (220,40) minus Box (200,20)
// minus C (10,10) gives 10,10.
inline std::vector<Case> Cases() {
  using enum Act;
  return {
      {"press and release on one control",
       nullptr,
       ClickAt(75, 75),
       {Down("B", 25 * kTw, 25 * kTw), Up("B", 25 * kTw, 25 * kTw), ClickOf("B")}},
      {"release over another control: MouseUp to the pressed one, no click",
       nullptr,
       {{Press, 20, 20}, {Release, 120, 120}},
       {Down("A", 10 * kTw, 10 * kTw), Up("A", 110 * kTw, 110 * kTw)}},
      {"release outside every control: no click",
       nullptr,
       {{Press, 20, 20}, {Release, 300, 250}},
       {Down("A", 10 * kTw, 10 * kTw), Up("A", 290 * kTw, 240 * kTw)}},
      {"press and release outside every control: the form's own",
       nullptr,
       ClickAt(300, 250),
       {Down("Board", 300 * kTw, 250 * kTw), Up("Board", 300 * kTw, 250 * kTw), ClickOf("Board")}},
      {"the pressed control keeps the pointer while the button is held",
       nullptr,
       {{Press, 20, 20}, {Move, 300, 250}, {Move, 25, 25}, {Release, 25, 25}},
       {Down("A", 10 * kTw, 10 * kTw), MoveTo("A", 290 * kTw, 240 * kTw, kLeft),
        MoveTo("A", 15 * kTw, 15 * kTw, kLeft), Up("A", 15 * kTw, 15 * kTw), ClickOf("A")}},
      {"once released the pointer is free: moves go to what is under it",
       nullptr,
       {{Press, 20, 20}, {Release, 20, 20}, {Move, 120, 120}, {Move, 300, 250}},
       {Down("A", 10 * kTw, 10 * kTw), Up("A", 10 * kTw, 10 * kTw), ClickOf("A"),
        MoveTo("B", 70 * kTw, 70 * kTw, 0), MoveTo("Board", 300 * kTw, 250 * kTw, 0)}},
      {"the right button clicks too, and the shift bits reach the handlers",
       nullptr,
       ClickAt(75, 75, kRight, plat::kShiftMask),
       {Down("B", 25 * kTw, 25 * kTw, kRight, plat::kShiftMask),
        Up("B", 25 * kTw, 25 * kTw, kRight, plat::kShiftMask), ClickOf("B")}},
      {"a second button goes to the control that has the pointer",
       nullptr,
       {{Press, 20, 20}, {Press, 120, 120, kRight}, {Release, 120, 120, kRight}, {Release, 20, 20}},
       {Down("A", 10 * kTw, 10 * kTw), Down("A", 110 * kTw, 110 * kTw, kRight),
        Up("A", 110 * kTw, 110 * kTw, kRight), Up("A", 10 * kTw, 10 * kTw), ClickOf("A")}},
      {"a press with no other button held starts afresh, even when a release went missing",
       nullptr,
       {{Press, 20, 20}, {Press, 120, 120}, {Release, 120, 120}},
       {Down("A", 10 * kTw, 10 * kTw), Down("B", 70 * kTw, 70 * kTw), Up("B", 70 * kTw, 70 * kTw),
        ClickOf("B")}},
      {"double click: DblClick stands for the second press and its click",
       nullptr,
       {{Press, 20, 20}, {Release, 20, 20}, {DoublePress, 20, 20}, {Release, 20, 20}},
       {Down("A", 10 * kTw, 10 * kTw), Up("A", 10 * kTw, 10 * kTw), ClickOf("A"), DblClickOf("A"),
        Up("A", 10 * kTw, 10 * kTw)}},
      {"a double press of the right button is a press like any other",
       nullptr,
       {{Press, 20, 20, kRight},
        {Release, 20, 20, kRight},
        {DoublePress, 20, 20, kRight},
        {Release, 20, 20, kRight}},
       {Down("A", 10 * kTw, 10 * kTw, kRight), Up("A", 10 * kTw, 10 * kTw, kRight), ClickOf("A"),
        Down("A", 10 * kTw, 10 * kTw, kRight), Up("A", 10 * kTw, 10 * kTw, kRight), ClickOf("A")}},
      {"a hidden control is passed over",
       [](Board& f) { f.b->SetVisible(false); },
       ClickAt(75, 75),
       {Down("A", 65 * kTw, 65 * kTw), Up("A", 65 * kTw, 65 * kTw), ClickOf("A")}},
      {"a disabled control is passed over",
       [](Board& f) { f.b->SetEnabled(false); },
       ClickAt(75, 75),
       {Down("A", 65 * kTw, 65 * kTw), Up("A", 65 * kTw, 65 * kTw), ClickOf("A")}},
      {"a control in a picture box works in the box's units",
       nullptr,
       ClickAt(220, 40),
       {Down("C", 10, 10), Up("C", 10, 10), ClickOf("C")}},
      {"a picture box's own events are in its own units",
       nullptr,
       ClickAt(300, 150),
       {Down("Box", 100, 130), Up("Box", 100, 130), ClickOf("Box")}},
      {"an array member raises the array's handlers with its index",
       nullptr,
       ClickAt(270, 210),
       {Down("T(1)", 10 * kTw, 10 * kTw), Up("T(1)", 10 * kTw, 10 * kTw), ClickOf("T(1)")}},
      {"a control hidden by its own MouseDown gets the MouseUp but no click",
       [](Board& f) {
         // The recording handler is captured by value and called first, so the Down is still
         // logged before B hides itself.
         f.b->OnMouseDown = [&f, record = f.b->OnMouseDown](int b, int s, double x, double y) {
           record(b, s, x, y);
           f.b->SetVisible(false);  // the tile is played away at once
         };
       },
       ClickAt(75, 75),
       {Down("B", 25 * kTw, 25 * kTw), Up("B", 25 * kTw, 25 * kTw)}},
      {"where the release lands decides before MouseUp moves the control away",
       [](Board& f) {
         // A moves to 300*kTw only after its MouseUp was recorded, and the expected click shows
         // the click target was taken from where the release landed.
         f.a->OnMouseUp = [&f, record = f.a->OnMouseUp](int b, int s, double x, double y) {
           record(b, s, x, y);
           f.a->SetLeft(300 * kTw);
         };
       },
       ClickAt(20, 20),
       {Down("A", 10 * kTw, 10 * kTw), Up("A", 10 * kTw, 10 * kTw), ClickOf("A")}},
      {"a control unloaded by its own MouseDown loses the pointer",
       [](Board& f) {
         // This replaces the array's handler outright, so the Down is logged with zero button,
         // shift and position. After T(1) is unloaded, the release at (270,210) goes to the form
         // itself, in twips.
         f.tiles->OnMouseDown = [&f](int index, int, int, double, double) {
           f.events.push_back({"T(" + std::to_string(index) + ")", "down"});
           f.tiles->Unload(index);
         };
       },
       ClickAt(270, 210),
       {{"T(1)", "down"}, Up("Board", 270 * kTw, 210 * kTw)}},
  };
}

}  // namespace pointer_cases
