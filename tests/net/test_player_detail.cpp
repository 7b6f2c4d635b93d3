// Player-detail frames: decoding and watch-mode seating.
#include <gtest/gtest.h>

#include "net/player_detail.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/frame_builder.h"
#include "support/game_fixture.h"
#include "support/gif_resources.h"
#include "support/table_fixture.h"

namespace {

class DetailFrame : public GameTest {
 protected:
  // The detail is decoded into a default PlayerDetail, so fields the frame doesn't write keep
  // their defaults.
  static PlayerDetail Read(const Frame& f) {
    PlayerDetail d;
    ReadPlayerDetail(d, f);
    return d;
  }
  // The record is wrapped in a frame with instruction 20, the form in which detail frames arrive.
  static PlayerDetail Read(const DetailRecord& r) { return Read(Frame(20).Detail(r)); }
};

TEST_F(DetailFrame, NumbersAreLittleEndian) {
  const PlayerDetail d = Read(DetailRecord()
                                  .Score(10000)
                                  .Credit(0xFFFFFFFFFFFFFFFFull)
                                  .Ucoin(123456789012ull)
                                  .LoginCount(5)
                                  .DropCount(-1)
                                  .WinCount(-2147483647 - 1)
                                  .LoseCount(2147483647)
                                  .UserId(4242));
  EXPECT_EQ(d.score, 10000);
  // The all-ones unsigned 64-bit credit is read as unsigned. As a double, its maximum and this
  // literal both become 2^64, so they compare equal.
  EXPECT_EQ(d.credit, 18446744073709551615.0);
  EXPECT_EQ(d.ucoin, 123456789012.0);
  EXPECT_EQ(d.loginCount, 5);
  EXPECT_EQ(d.dropCount, -1);
  // The extremes of a signed 32-bit count survive the little-endian read in both directions.
  EXPECT_EQ(d.winCount, -2147483647 - 1);
  EXPECT_EQ(d.loseCount, 2147483647);
  EXPECT_EQ(d.userId, 4242);
}

TEST_F(DetailFrame, TextsFollowTheirAreasRules) {
  const PlayerDetail d = Read(DetailRecord()
                                  .Username("Tom中")
                                  .Face("w3")
                                  .Sex(1)
                                  .Location("北京")
                                  .ExtraText("新手")
                                  .UserKey("tom_key")
                                  .NameTag("VIP")
                                  .VoiceDialect("sc")
                                  .VoiceCode("02"));
  // Multibyte text in the name, location and extra text comes back whole.
  EXPECT_EQ(d.username, "Tom中");
  EXPECT_EQ(d.face, "w3");
  EXPECT_EQ(d.sex, 1);
  EXPECT_EQ(d.location, "北京");
  EXPECT_EQ(d.extraText, "新手");
  EXPECT_EQ(d.userKey, "tom_key");
  EXPECT_EQ(d.nameTag, "VIP");
  EXPECT_EQ(d.voiceDialect, "sc");
  EXPECT_EQ(d.voiceCode, "02");
}

TEST_F(DetailFrame, EmptyFaceAndTagAndAHighByteAtTheNamesEnd) {
  // A lead byte in the name's last byte has no trail byte to pair with.
  const PlayerDetail d = Read(Frame(20)
                                  .Detail(DetailRecord().Username(std::string(31, 'a')))
                                  .At(detail_layout::kUsername.Last(), 0xD6));
  // An empty face reads as m1, while an empty name tag stays empty.
  EXPECT_EQ(d.face, "m1");
  EXPECT_EQ(d.nameTag, "");
  // The 31 'a' characters plus the lone lead byte make 32 characters. The lone byte counts as one
  // character of its own instead of merging with anything after it.
  EXPECT_EQ(plat::CharCount(d.username), 32u);
  EXPECT_TRUE(d.username.starts_with(std::string(31, 'a')));
}

TEST_F(DetailFrame, VoiceFlagAndTilesShownKeepTheirValues) {
  PlayerDetail d;
  d.voiceFlag = 2;
  d.tilesShown = -1;
  d.score = 99;
  ReadPlayerDetail(d, Frame(20));
  // voiceFlag and tilesShown are not written by the decode. The score is, and the empty frame
  // turns 99 into 0.
  EXPECT_EQ(d.voiceFlag, 2);
  EXPECT_EQ(d.tilesShown, -1);
  EXPECT_EQ(d.score, 0);
}

class WatchSeating : public GameTest {
 protected:
  void SetUp() override {
    // GIF resources and the main form's layout must be present before seating can set pictures and
    // captions.
    GameTest::SetUp();
    AddGifResources(P());
    LayOutMainForm();
  }
  // Collected frame k: a player on seat bit, with a user id, key, face and coins.
  static void Collect(int k, int seatBit, std::uint64_t userId, const std::string& key,
                      const std::string& face = "m1") {
    // The seat byte carries the seat bit with 0x30 set above it. After seating, the buffer holds
    // the bare bit: 0x38 becomes 8.
    const Frame f = Frame(20)
                        .Seat(seatBit | 0x30)
                        .Detail(DetailRecord()
                                    .UserId(userId)
                                    .UserKey(key)
                                    .Username(key + "名")
                                    .Face(face)
                                    .Ucoin(1000u + k)
                                    .ExtraText("级" + std::to_string(k)));
    for (int i = 0; i < kFrameSize; ++i)
      g_collectBuf(k, i) = f.Wire()(i);
  }
  static long TouId(int seat) {
    const plat::Picture& p = MainForm().Tou(seat).GetPicture();
    // The avatar id is the number that follows the first four characters of the picture key. It is
    // 0 when no picture is set.
    return p ? std::stol(p->Key().substr(4)) : 0;
  }
};

TEST_F(WatchSeating, PlayersAreSeatedAroundTheWatchedOne) {
  Detail(0).userId = 77;
  // The watched player, user id 77, sits on bit 4. Relative to bit 4, bit 8 lands at index 3, bit
  // 1 at index 2 and bit 2 at index 1.
  Collect(0, 8, 10, "right");
  Collect(1, 4, 77, "watched");
  Collect(2, 1, 12, "opposite");
  Collect(3, 2, 13, "left");
  SeatWatchedPlayers();
  EXPECT_EQ(custom(0).seat, 4);
  EXPECT_EQ(custom(0).name, "watched");
  EXPECT_EQ(custom(3).seat, 8);
  EXPECT_EQ(custom(3).name, "right");
  EXPECT_EQ(custom(2).seat, 1);
  EXPECT_EQ(custom(2).name, "opposite");
  EXPECT_EQ(custom(1).seat, 2);
  EXPECT_EQ(Detail(1).userKey, "left");
  EXPECT_EQ(g_collectBuf(0, kSeatOffset), 8);
  // An empty name tag still shows its brackets, followed by the name.
  EXPECT_EQ(MainForm().Nid(2).Caption(), "[] opposite名");
  // The coins for frame 0 are 1000 plus k, which is 0 here.
  EXPECT_EQ(MainForm().Cash(3).Caption(), "1000金币");
  EXPECT_EQ(MainForm().Level(0).Caption(), "级1");
}

TEST_F(WatchSeating, DealerAndWallStartFromTheDice) {
  struct Case {
    int dealerRel;
    Integer d0, d1;
    Integer head, tail;
  };
  const Case cases[] = {
      {0, 3, 4, 82, 80},
      {2, 6, 6, 58, 56},
      // The first remainder is negative here: the wall start stays inside the wall.
      {0, 16, 0, 66, 64},
  };
  for (const Case& c : cases) {
    // The state is reset every round so that earlier seats and wall values don't carry over.
    InitProgramState();
    Detail(0).userId = 1;  // no collected frame is his
    // The dealer is the player whose seat matches g_restoreDealer, which is 4.
    custom(c.dealerRel).seat = 4;
    g_restoreDealer = 4;
    g_restoreDice(0) = c.d0;
    g_restoreDice(1) = c.d1;
    SeatWatchedPlayers();
    EXPECT_EQ(custom(c.dealerRel).dealer, TRUE16);
    EXPECT_EQ(g_wallHead, c.head);
    EXPECT_EQ(g_wallTail, c.tail);
  }
}

TEST_F(WatchSeating, WithoutTheWatchedPlayerNothingIsSeatedButLabelsAreShown) {
  Detail(0).userId = 99;
  Detail(2).username = "Ann";
  Detail(2).nameTag = "VIP";
  Collect(0, 1, 10, "a");
  g_restoreDealer = 8;
  g_wallHead = 5;
  SeatWatchedPlayers();
  // No frame matches user id 99, so no seat is filled and the wall head keeps its earlier 5. Name
  // labels are still built from Detail.
  EXPECT_EQ(custom(0).seat, 0);
  EXPECT_EQ(g_wallHead, 5);
  EXPECT_EQ(MainForm().Nid(2).Caption(), "[VIP] Ann");
}

TEST_F(WatchSeating, AvatarNumberFromTheFace) {
  struct Case {
    const char* face;
    int avatar;
  };
  // A face of m followed by n gives n-1, and w followed by n gives n+4: m5 gives 4, w3 gives 7. A
  // zero digit, a non-digit, a missing digit or an empty face all give 0.
  const Case cases[] = {{"m1", 0}, {"m5", 4}, {"w3", 7}, {"w9", 13},
                        {"m0", 0}, {"mx", 0}, {"w", 0},  {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    Detail(0).userId = 1;  // no collected frame is his
    Detail(1).face = c.face;
    SeatWatchedPlayers();
    // The avatar is checked through the picture's id, against the GIF resource for that entry of
    // g_touGif.
    EXPECT_EQ(TouId(1), GifId(g_touGif(c.avatar)));
  }
}

}  // namespace
