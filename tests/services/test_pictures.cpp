// Picture id tables, the tile picture rule, resource loading and ShowPaiPicture.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "support/game_fixture.h"
#include "support/gif_resources.h"
#include "support/table_fixture.h"

namespace {

// AddGifResources registers the GIF resources, then InitGifTables fills the id tables. The tables
// hold resource ids as decimal text, which GifId turns back into numbers.
class PicturesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    AddGifResources(P());
    InitGifTables();
  }
  // Names a picture by its key, such as "GIF/225", or "none" when there is no picture.
  static std::string Key(const plat::Picture& p) { return p ? p->Key() : "none"; }
};

// PaiPictureIndex maps a tile code and a view to an index into g_paiGif, and that entry names the
// resource. Both results are checked at both scales, so the tile table must not depend on the
// scale.
TEST_F(PicturesTest, TilePictureIndexAndResource) {
  struct Case {
    Integer tile, view, index;
    long resource;
  };
  const Case cases[] = {
      {0x47, 0, 24, 225},   // 7 of characters, own lying
      {0x47, 4, 168, 369},  // the same, own standing hand
      {0x11, 2, 72, 273},   // east, opposite
      {0x03, 3, 209, 530},  // a flower, right
      {0x09, 4, 224, 545},  // the blank bonus tile, own standing hand
      {0x81, 1, 63, 264},  {0x29, 0, 17, 218},
  };
  // InitGifTables reads the scale when it fills the tables, so the tables are refilled after every
  // scale change.
  for (float scale : {1.0f, 0.78125f}) {
    g_scaleX = g_scaleY = scale;
    InitGifTables();
    for (const Case& c : cases) {
      EXPECT_EQ(PaiPictureIndex(c.tile, c.view), c.index) << c.tile << " view " << c.view;
      EXPECT_EQ(GifId(g_paiGif(c.index)), c.resource) << c.index << " at " << scale;
    }
    // The backs are asked for by index.
    EXPECT_EQ(g_paiGif(43), "244");
    // 8 + 36 * 3 is index 116.
    EXPECT_EQ(g_paiGif(8 + 36 * 3), "317");
    EXPECT_EQ(g_paiGif(179), "380");
    EXPECT_EQ(g_paiGif(180), "501");
  }
}

// Only g_scaleX is changed here. At 0.78125, and also at 0.999, g_anNiuGif entry 2 moves to "381"
// while entries 0 and 1 keep their ids. That is why the test checks entry by entry.
TEST_F(PicturesTest, TablesFollowTheScale) {
  struct Case {
    float scale;
    const plat::Bounded<std::string, 0, 19>* table;
    long entry;
    const char* id;
  };
  const Case anNiu[] = {
      {1.0f, &g_anNiuGif, 0, "101"},      {1.0f, &g_anNiuGif, 2, "103"},
      {1.0f, &g_anNiuGif, 19, "120"},     {0.78125f, &g_anNiuGif, 0, "101"},
      {0.78125f, &g_anNiuGif, 1, "102"},  {0.78125f, &g_anNiuGif, 2, "381"},
      {0.78125f, &g_anNiuGif, 19, "398"}, {0.999f, &g_anNiuGif, 2, "381"},
      {0.78125f, &g_touGif, 10, "401"},
  };
  for (const Case& c : anNiu) {
    g_scaleX = c.scale;
    InitGifTables();
    EXPECT_EQ((*c.table)(c.entry), c.id) << c.scale << " entry " << c.entry;
  }
  struct Compass {
    float scale;
    long entry;
    const char* id;
  };
  // The compass table holds 565 to 568 at full scale and 126 to 129 at the smaller one.
  for (const Compass& c : {Compass{1.0f, 0, "565"}, Compass{1.0f, 3, "568"},
                           Compass{0.78125f, 0, "126"}, Compass{0.78125f, 3, "129"}}) {
    g_scaleX = c.scale;
    InitGifTables();
    EXPECT_EQ(g_zhiNanGif(c.entry), c.id) << c.scale << " entry " << c.entry;
  }
}

// Every id a table names is a resource the program ships, except the four the tables are
// known to name in vain.
TEST_F(PicturesTest, EveryTableEntryLoadsExceptTheKnownMissingIds) {
  // The expected size is the fourteen tables' lengths added up, 377 ids in all. Each id is loaded
  // into one probe image and must succeed, except the four in missing, which must return 0.
  const std::set<long> missing = {160, 418, 419, 420};
  for (float scale : {1.0f, 0.78125f}) {
    g_scaleX = scale;
    InitGifTables();
    std::vector<std::string> ids;
    auto collect = [&](const auto& table) { ids.insert(ids.end(), table.begin(), table.end()); };
    collect(g_anNiuGif), collect(g_paiGif), collect(g_operationGif), collect(g_diceGif);
    collect(g_wordGif), collect(g_touGif), collect(g_switchGif), collect(g_zhiNanGif);
    collect(g_koupaiGif), collect(g_windGif), collect(g_tsSpeakGif), collect(g_fengGif);
    collect(g_speakGif), collect(g_dieFaceGif);
    EXPECT_EQ(ids.size(), 20u + 225 + 18 + 16 + 8 + 20 + 8 + 4 + 4 + 6 + 3 + 30 + 9 + 6);
    plat::Image& probe = MainForm().MJ_Image(0);
    for (const std::string& text : ids) {
      const long id = GifId(text);
      EXPECT_EQ(LoadGifResource(id, "GIF", probe), missing.count(id) ? 0 : 1) << text;
    }
  }
  // These two checks tie two of the missing ids to the table entries that name them.
  EXPECT_EQ(g_operationGif(16), "160");
  EXPECT_EQ(g_tsSpeakGif(0), "418");
}

// A failed load returns 0 and keeps the image's current picture. Unknown ids, a wrong kind, zero,
// a negative id and 2^40 all fail, and the image still shows GIF/552.
TEST_F(PicturesTest, LoadingKeepsTheOldPictureOnFailure) {
  MainFormT& f = MainForm();
  plat::Image& image = f.imgKoupai(0);
  ASSERT_EQ(LoadGifResource(552, "GIF", image), 1);
  struct Case {
    long id;
    const char* kind;
  };
  for (const Case& c : {Case{160, "GIF"}, Case{418, "GIF"}, Case{552, "PNG"}, Case{0, "GIF"},
                        Case{-5, "GIF"}, Case{1L << 40, "GIF"}}) {
    EXPECT_EQ(LoadGifResource(c.id, c.kind, image), 0) << c.id << " " << c.kind;
    EXPECT_EQ(Key(image.GetPicture()), "GIF/552");
  }
}

// Picture boxes and the form itself accept a loaded picture. A label does not, and the call
// returns 0.
TEST_F(PicturesTest, LoadsIntoPictureBoxesAndFormsButNotLabels) {
  MainFormT& f = MainForm();
  EXPECT_EQ(LoadGifResource(123, "GIF", f.Pic1), 1);
  EXPECT_EQ(Key(f.Pic1.GetPicture()), "GIF/123");
  EXPECT_EQ(LoadGifResource(124, "GIF", f), 1);
  EXPECT_EQ(Key(f.GetPicture()), "GIF/124");
  plat::Label& label = f.Add<plat::Label>("Probe");
  EXPECT_EQ(LoadGifResource(124, "GIF", label), 0);
}

// The width is read after layout and before the load, so it shows that showing a tile does not
// resize its slot. Slot 145 with index 24 shows resource 225, matching the index table above.
TEST_F(PicturesTest, ShowPaiPictureShowsTheTileInItsSlot) {
  MainFormT& f = LayOutMainForm();
  const double width = f.MJ_Image(145).Width();
  ShowPaiPicture(145, 24);
  EXPECT_TRUE(f.MJ_Image(145).Visible());
  EXPECT_EQ(Key(f.MJ_Image(145).GetPicture()), "GIF/225");
  EXPECT_EQ(f.MJ_Image(145).Width(), width) << "the tile pictures stretch to their size";

  // Outside the slots and picture indexes nothing changes, negative ones included.
  struct Case {
    Integer slot, index;
  };
  // Slots run 0 to 145 and picture indexes 0 to 224, so each case has at least one of them out of
  // range. Slot 0 must stay hidden and empty through all of them.
  for (const Case& c : {Case{146, 0}, Case{0, 225}, Case{-1, 0}, Case{0, -1}, Case{-1, -1}}) {
    ShowPaiPicture(c.slot, c.index);
    EXPECT_FALSE(f.MJ_Image(0).Visible()) << c.slot << "," << c.index;
    EXPECT_EQ(f.MJ_Image(0).GetPicture(), nullptr);
  }
}

// The slot is made visible even when the load fails, and it then keeps its earlier picture.
TEST_F(PicturesTest, ShowPaiPictureLeavesTheSlotVisibleAfterAFailedLoad) {
  MainFormT& f = LayOutMainForm();
  ShowPaiPicture(7, 0);
  ASSERT_EQ(Key(f.MJ_Image(7).GetPicture()), "GIF/201");
  f.MJ_Image(7).SetVisible(false);
  // Changing a table entry is enough here, since ShowPaiPicture looks the id up in g_paiGif on
  // each call.
  g_paiGif(1) = "160";  // a table entry naming no resource
  ShowPaiPicture(7, 1);
  EXPECT_TRUE(f.MJ_Image(7).Visible());
  EXPECT_EQ(Key(f.MJ_Image(7).GetPicture()), "GIF/201");
}

}  // namespace
