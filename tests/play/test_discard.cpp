// The discard announcement: the claimable tile, the discarder's voice, and another seat's
// tile in the middle of the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/discard.h"
#include "services/sound.h"
#include "support/hand_fixture.h"

namespace {

// Drives ShowDiscard, which records a seat's discard in g_curPai and g_lastSeat, speaks it and,
// for another seat, brings that seat's last row tile face up into the middle of the canvas. SetUp
// gives the left and own seats voice details and lays four tiles for each relative seat on
// pictures 40 + 10 * seat, so the left row is 50..53 and the opposite row 60..63, each standing 35
// by 66 at top 600. Voices reads the spoken file names back from the platform's sound log.
class Discard : public HandTest {
 protected:
  void SetUp() override {
    HandTest::SetUp();
    P().sound.Open();
    g_voicePath = "/voices/";
    // The left player speaks dialect 01 with voice A, male, flag 0.
    Detail(1).voiceDialect = "01";
    Detail(1).voiceCode = "A";
    Detail(1).sex = 1;
    Detail(1).voiceFlag = 0;
    Detail(0).voiceDialect = "02";
    Detail(0).voiceCode = "B";
    for (Integer rel = 0; rel <= 3; ++rel) {
      const auto first = static_cast<Integer>(40 + 10 * rel);
      GiveRow(rel, {0, 0, 0, 0}, first);
      for (Integer i = 0; i < 4; ++i)
        MainForm().MJ_Image(first + i).Move(20 + i, 600, 35, 66);
    }
  }
  // The voice files the discard asked for.
  std::vector<std::string> Voices() const {
    std::vector<std::string> out;
    // Only lines starting with "create " name a file; substr(7) drops those seven characters.
    for (const std::string& line : platform->sound.log)
      if (line.rfind("create ", 0) == 0) out.push_back(line.substr(7));
    return out;
  }
};

TEST_F(Discard, ALeftSeatsTileIsShownFaceUpInTheMiddle) {
  // The left row drops from four tiles to three, and its last picture, 53, becomes the discard.
  ShowDiscard(kLeftSeat, 0x83, 7);
  const plat::Image& tile = MainForm().MJ_Image(53);  // the last of the left row
  EXPECT_EQ(g_curPai, 0x83);
  EXPECT_EQ(g_lastSeat, 1);
  EXPECT_EQ(g_curPaiImage, 53);
  EXPECT_EQ(custom(1).sum, 3);
  EXPECT_EQ(PictureOf(tile), TilePicture(65)) << "the 3 of dots in the left seat's view";
  EXPECT_TRUE(tile.Visible());
  EXPECT_DOUBLE_EQ(tile.Width(), 48);
  EXPECT_DOUBLE_EQ(tile.Height(), 35);
  // Centred by the size it stood at in the row, in canvas pixels.
  EXPECT_DOUBLE_EQ(tile.Left(), (1024 - 35) / 2.0);
  EXPECT_DOUBLE_EQ(tile.Top(), (768 - 66) / 2.0);
  // The name joins the path, v, dialect 01, voice A, the sex digit 1, then 0 and the code 83 in
  // hex.
  EXPECT_EQ(Voices(), std::vector<std::string>{"/voices/v01A1083.wav"});
}

// The own seat's dialect 00 swaps dots and characters in the voice only: 0x83 is spoken as 0x43
// and 0x45 as 0x85. The picture keeps the real suit, and 0x23 is left alone.
TEST_F(Discard, TheOwnDialectSwapsTheVoicesOfCharactersAndDots) {
  struct Case {
    std::string ownDialect;
    Integer pai;
    std::string voice;
    Integer picture;  // the real suit in the left seat's view
  };
  const Case cases[] = {
      {"00", 0x83, "/voices/v01A1043.wav", 65},
      {"00", 0x45, "/voices/v01A1085.wav", 58},
      {"00", 0x23, "/voices/v01A1023.wav", 47},
      {"01", 0x83, "/voices/v01A1083.wav", 65},
  };
  for (const Case& c : cases) {
    platform->sound.log.clear();
    Detail(0).voiceDialect = c.ownDialect;
    // The discarder's own dialect never decides the swap.
    Detail(1).voiceDialect = "01";
    // Each discard takes one tile from the row, so the row is set back to four before each case.
    custom(1).sum = 4;
    ShowDiscard(kLeftSeat, c.pai, 0);
    EXPECT_EQ(Voices(), std::vector<std::string>{c.voice}) << c.ownDialect << " " << c.pai;
    EXPECT_EQ(PictureOf(MainForm().MJ_Image(53)), TilePicture(c.picture));
  }
}

// For the own seat the sum stays at 4, and g_curPaiImage keeps the picture the click chose. The
// voice comes from Detail(0), whose sex digit here is 0.
TEST_F(Discard, TheOwnDiscardOnlyRecordsTheTileAndSpeaks) {
  const plat::Image& tile = MainForm().MJ_Image(53);
  const double left = tile.Left();
  g_curPaiImage = 12;  // set by the discard click
  ShowDiscard(kOwnSeat, 0x45, 12);
  EXPECT_EQ(g_curPai, 0x45);
  EXPECT_EQ(g_lastSeat, 0);
  EXPECT_EQ(g_curPaiImage, 12);
  EXPECT_EQ(custom(0).sum, 4);
  EXPECT_DOUBLE_EQ(tile.Left(), left);
  EXPECT_EQ(Voices(), std::vector<std::string>{"/voices/v02B0045.wav"});
}

// The left and opposite tiles end last among the lightweight controls, and the right seat's tile
// ends first. Opposite tiles lie 30 by 36, side tiles 48 by 35.
TEST_F(Discard, TheMiddleTileOfEachSeatIsLayeredByTheSeat) {
  struct Case {
    Byte seat;
    Integer image;
    double width, height;
    bool front;
  };
  for (const Case c : {Case{kLeftSeat, 53, 48, 35, true}, Case{kOppositeSeat, 63, 30, 36, true},
                       Case{kRightSeat, 73, 48, 35, false}}) {
    ShowDiscard(c.seat, 0x11, 0);
    const plat::Image& tile = MainForm().MJ_Image(c.image);
    EXPECT_EQ(g_curPaiImage, c.image);
    EXPECT_DOUBLE_EQ(tile.Width(), c.width);
    EXPECT_DOUBLE_EQ(tile.Height(), c.height);
    // Lightweight controls come first in the drawing order, the tiles among them.
    std::vector<const plat::Control*> tiles;
    for (const plat::Control* control : MainForm().Pic1.Children())
      if (control->IsLightweight()) tiles.push_back(control);
    EXPECT_EQ(c.front ? tiles.back() : tiles.front(), &tile) << "seat " << int{c.seat};
  }
}

TEST_F(Discard, ThePauseComesWithEveryTileWhateverTheSound) {
  for (Integer sound : {TRUE16, FALSE16}) {
    platform->sleeps.clear();
    platform->sound.log.clear();
    g_bSound = sound;
    ShowDiscard(kOppositeSeat, 0x21, 0);
    // Each discard with a tile sleeps 50 ms once, whether or not a voice plays.
    EXPECT_EQ(platform->sleeps, std::vector<plat::Ms>{50});
    EXPECT_EQ(Voices().size(), sound != 0 ? 1u : 0u);
    EXPECT_EQ(PictureOf(MainForm().MJ_Image(g_curPaiImage)), TilePicture(72 + 9));
  }
  platform->sleeps.clear();
  // A code of 0 still becomes g_curPai but skips the pause.
  ShowDiscard(kOppositeSeat, 0, 0);
  EXPECT_EQ(g_curPai, 0);
  EXPECT_TRUE(platform->sleeps.empty()) << "no tile, no pause";
}

// An opposite row with sum 0, or with picture -1 in its last slot, gives no picture: g_curPaiImage
// becomes -1, the sum is kept and no tile moves. The code and seat are still recorded, the voice
// plays and the platform is not ended.
TEST_F(Discard, ARowWithNothingToGiveKeepsTheDiscardWithoutAPicture) {
  struct Case {
    const char* what;
    Integer sum;
    Integer lastImage;
  };
  for (const Case c : {Case{"empty row", 0, 53}, Case{"last slot without picture", 4, -1}}) {
    custom(2).sum = c.sum;
    custom(2).mj(custom(2).handStart + 3).image = c.lastImage;
    std::vector<double> before;
    for (Integer image = 50; image <= 63; ++image)
      before.push_back(MainForm().MJ_Image(image).Left());
    platform->sound.log.clear();
    // Preset so the overwrite with -1 can be seen.
    g_curPaiImage = 30;
    ShowDiscard(kOppositeSeat, 0x47, 0);
    EXPECT_EQ(g_curPai, 0x47) << c.what;
    EXPECT_EQ(g_lastSeat, 2) << c.what;
    EXPECT_EQ(g_curPaiImage, -1) << c.what;
    EXPECT_EQ(custom(2).sum, c.sum) << c.what;
    std::vector<double> after;
    for (Integer image = 50; image <= 63; ++image)
      after.push_back(MainForm().MJ_Image(image).Left());
    EXPECT_EQ(after, before) << c.what;
    EXPECT_EQ(Voices().size(), 1u) << c.what;
    EXPECT_FALSE(platform->ended) << c.what;
  }
}

}  // namespace
