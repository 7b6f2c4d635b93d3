// Pictures decoded ahead: nothing before the login, then a few in each tick that handles no
// frame until the queue is empty, after which the idle table sleeps again; and the frames
// of a hand find every picture they show decoded already.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "main_loop/scheduler.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "services/decode_ahead.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/frame_builder.h"
#include "support/hand_fixture.h"
#include "support/hand_frames.h"
#include "support/startup_fixture.h"

namespace {

constexpr std::size_t kMostInAStep = 8;

// Every picture some window shows now.
std::set<std::string> PicturesShown() {
  std::set<std::string> keys;
  std::function<void(const plat::Container&)> walk = [&](const plat::Container& box) {
    if (box.GetPicture()) keys.insert(box.GetPicture()->Key());
    for (const plat::Control* c : box.Children()) {
      if (!c->Visible()) continue;
      if (c->Kind() == plat::ControlKind::Image) {
        if (const plat::Picture& p = static_cast<const plat::Image*>(c)->GetPicture())
          keys.insert(p->Key());
      } else if (c->Kind() == plat::ControlKind::PictureBox) {
        walk(static_cast<const plat::Container&>(*c));
      }
    }
  };
  for (const plat::Form* f : plat::FormRegistry::Instance().Forms())
    if (f->Visible()) walk(*f);
  return keys;
}

class DecodeAhead : public StartupTest {
 protected:
  struct Tick {
    bool frame = false;
    std::size_t decoded = 0;  // pictures decoded ahead in the tick
  };

  // Every tick from now on, with what it did.
  void WatchTicks() {
    ObserveSchedulerTasks([this](const char* task) {
      const std::string name = task;
      if (name == "tick") {
        ticks_.push_back({false, 0});
        before_ = P().decodedAhead.size();
      } else if (name == "receive" && !ticks_.empty()) {
        ticks_.back().frame = true;
      }
    });
  }
  void TearDown() override {
    ObserveSchedulerTasks(nullptr);
    StartupTest::TearDown();
  }
  // Closes the last tick's count: called after each step of time.
  void Count() {
    if (!ticks_.empty()) ticks_.back().decoded = P().decodedAhead.size() - before_;
  }
  void Step(plat::Ms ms) {
    for (plat::Ms t = 0; t < ms; t += 50) {
      P().Advance(50);
      Count();
    }
  }

  std::vector<Tick> ticks_;
  std::size_t before_ = 0;
};

TEST_F(DecodeAhead, AFewInEachIdleTickFromTheLoginOnThenTheTableSleepsAgain) {
  P().sleepThroughIdleTicks = true;
  StartConnected();
  EXPECT_TRUE(P().decodedAhead.empty()) << "decoded before the connection was used";
  P().AdvanceUntil([] { return !g_bLoginPending; }, 1000);
  EXPECT_GT(PicturesWaiting(), 300u);

  WatchTicks();
  Step(10000);
  EXPECT_EQ(PicturesWaiting(), 0u);
  for (const Tick& t : ticks_)
    EXPECT_LE(t.decoded, kMostInAStep);
  // Every tile of every view, and the score sheet the hand's end shows.
  const std::set<std::string> decoded(P().decodedAhead.begin(), P().decodedAhead.end());
  for (Integer index = 0; index <= 224; ++index)
    EXPECT_TRUE(decoded.count(TilePicture(index))) << TilePicture(index);
  EXPECT_TRUE(decoded.count("window/score"));
  // The sheet's window is taller than its art: the art is stretched to it too.
  ASSERT_FALSE(P().stretchedAhead.empty());
  EXPECT_EQ(P().stretchedAhead.front(), "window/score 726x590");

  // Done: the idle table wakes for its watchdog alone, not every tick.
  const std::size_t ticksBefore = ticks_.size();
  const std::size_t decodes = P().decodedAhead.size();
  Step(10000);
  EXPECT_LT(ticks_.size() - ticksBefore, 20u);
  EXPECT_EQ(P().decodedAhead.size(), decodes) << "queued again";
}

TEST_F(DecodeAhead, ATickThatHandlesAFrameDecodesNothing) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  WatchTicks();
  // A frame arrives for every other tick while the queue is being worked through.
  for (int i = 0; i < 40; ++i)
    peer.PeerSend(Frame(93).Token(1, 2).ToBytes(), 100 * i);
  Step(4000);
  int framed = 0, decoding = 0;
  for (const Tick& t : ticks_) {
    if (t.frame) {
      ++framed;
      EXPECT_EQ(t.decoded, 0u);
    } else if (t.decoded > 0) {
      ++decoding;
    }
  }
  EXPECT_EQ(framed, 40);
  EXPECT_GT(decoding, 30);
}

// A pause that lets events run is idle time too: the hand's start spends its
// animations in them, and pictures still waiting are decoded there.
TEST_F(DecodeAhead, APauseThatLetsEventsRunDecodesAFew) {
  StartLoggedIn();
  const std::size_t waiting = PicturesWaiting();
  ASSERT_GT(waiting, 2 * kMostInAStep);
  MainForm().Dispatch([] { DoEventsWait(0); });
  EXPECT_EQ(PicturesWaiting(), waiting) << "a wait of nothing is no pause";
  MainForm().Dispatch([] { DoEventsWait(0.01f); });
  EXPECT_EQ(PicturesWaiting(), waiting - kMostInAStep);
}

// The frames of a hand, sent once the queue is through: every picture they put on the
// table had been decoded ahead.
TEST_F(DecodeAhead, AHandsFramesFindTheirPicturesDecoded) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  SeatPlayers(peer);
  P().AdvanceUntil([] { return PicturesWaiting() == 0; }, 10000);
  ASSERT_EQ(PicturesWaiting(), 0u);
  const std::set<std::string> before = PicturesShown();
  const std::set<std::string> decoded(P().decodedAhead.begin(), P().decodedAhead.end());

  // The opening of a hand around the own seat, on past the own turn, and a pong offered.
  std::vector<Frame> hand = OpeningToOwnTurn();
  hand.insert(hand.end(), {Discard(kOwnSeat, 0x48), Draw(kRightSeat), Discard(kRightSeat, 0x41),
                           Draw(kOppositeSeat), Discard(kOppositeSeat, 0x85), Draw(kLeftSeat),
                           Discard(kLeftSeat, 0x24),
                           Frame(INS_ACTION_OFFER).Seat(kOwnSeat).Value(0, 9).At(100, 2)});
  std::set<std::string> shown;
  for (const Frame& frame : hand) {
    Frame f = frame;
    peer.PeerSend(f.Token(1, 2).ToBytes());
    // The wall and the dice take a while; the server waits for them.
    P().Advance(&frame == &hand[0] ? 5000 : 300);
    for (const std::string& key : PicturesShown())
      if (!before.count(key)) shown.insert(key);
  }
  EXPECT_GT(shown.size(), 15u) << "the hand showed few pictures: is it being played?";
  for (const std::string& key : shown)
    EXPECT_TRUE(decoded.count(key)) << key << " was not decoded ahead";
}

// The tiles' copies the deal and the reveal draw stretched were made ahead, at the sizes
// the table draws them: the own row standing, then every seat's row laid open.
TEST_F(DecodeAhead, TheDealAndTheRevealFindTheirTilesStretchedAhead) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  SeatPlayers(peer);
  P().AdvanceUntil([] { return PicturesWaiting() == 0; }, 20000);
  ASSERT_EQ(PicturesWaiting(), 0u);
  const std::set<std::string> ahead(P().stretchedAhead.begin(), P().stretchedAhead.end());

  // Each tile of the seats' rows drawn at a size other than its picture's: "key WxH".
  auto stretchedInRows = [](std::initializer_list<Integer> seats) {
    std::vector<std::string> copies;
    for (Integer rel : seats) {
      const HandInfo& hand = custom(rel);
      for (Integer i = hand.handStart; i < hand.handStart + hand.sum; ++i) {
        const plat::Image& image = MainForm().MJ_Image(hand.mj(i).image);
        const plat::Picture& picture = image.GetPicture();
        if (!image.Visible() || !image.Stretch() || !picture) continue;
        const plat::RectPx r = image.AbsoluteRectPx();
        const long w = std::lround(r.x + r.w) - std::lround(r.x);
        const long h = std::lround(r.y + r.h) - std::lround(r.y);
        if (w == picture->Width() && h == picture->Height()) continue;
        copies.push_back(picture->Key() + " " + std::to_string(w) + "x" + std::to_string(h));
      }
    }
    return copies;
  };
  auto send = [&](Frame f, plat::Ms wait) {
    peer.PeerSend(f.Token(1, 2).ToBytes());
    P().Advance(wait);
  };

  send(HandStart(), 5000);
  const int own[3][4] = {
      {0x81, 0x82, 0x83, 0x45}, {0x46, 0x47, 0x24, 0x24}, {0x17, 0x17, 0x26, 0x49}};
  for (const auto& four : own) {
    send(Deal(kRightSeat), 300);
    send(Deal(kOppositeSeat), 300);
    send(Deal(kLeftSeat), 300);
    send(Deal(kOwnSeat, four[0], four[1], four[2], four[3]), 300);
  }
  for (int seat : {kRightSeat, kOppositeSeat, kLeftSeat})
    send(Frame(INS_DRAW).Seat(seat), 300);
  send(Frame(INS_DRAW).Seat(kOwnSeat).Value(3, 0x23), 300);
  const std::vector<std::string> dealt = stretchedInRows({0});
  EXPECT_GE(dealt.size(), 13u) << "the own row is not drawn stretched: is the hand dealt?";
  for (const std::string& copy : dealt)
    EXPECT_TRUE(ahead.count(copy)) << copy << " was not stretched ahead";

  // The other seats' thirteen tiles each, four words a frame.
  const int faces[] = {0x11, 0x15, 0x19, 0x22, 0x26, 0x29, 0x41,
                       0x43, 0x47, 0x81, 0x84, 0x86, 0x87};
  for (int seat : {kRightSeat, kOppositeSeat, kLeftSeat}) {
    for (int first = 0; first < 13; first += 4) {
      Frame f(INS_REVEAL_HANDS);
      f.Seat(seat);
      for (int k = 0; k < 4 && first + k < 13; ++k)
        f.Value(3 - k, faces[first + k]);
      send(f, 300);
    }
  }
  const std::vector<std::string> open = stretchedInRows({0, 1, 2, 3});
  EXPECT_GE(open.size(), 13u * 4) << "the rows are not laid open";
  for (const std::string& copy : open)
    EXPECT_TRUE(ahead.count(copy)) << copy << " was not stretched ahead";
}

}  // namespace
