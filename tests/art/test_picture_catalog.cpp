// The picture catalogue: exactly the numbered pictures callers may load, at their sizes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "services/picture_catalog.h"

namespace {

// The ranges are inclusive and hold 20+15+19+16+216+10+2+45+19+36 = 398 ids, the count the
// catalogue test expects.
std::set<int> PresentIds() {
  const std::vector<std::pair<int, int>> ranges = {{101, 120}, {123, 137}, {141, 159}, {161, 176},
                                                   {183, 398}, {401, 410}, {450, 451}, {501, 545},
                                                   {550, 568}, {571, 606}};
  std::set<int> ids;
  for (auto [first, last] : ranges) {
    for (int id = first; id <= last; ++id)
      ids.insert(id);
  }
  return ids;
}

TEST(PictureCatalog, HoldsExactlyThePresentIds) {
  std::set<int> listed;
  for (const auto& p : svc::ResourcePictures()) {
    // insert().second is false for an id seen before, so each duplicate fails and is reported by
    // its id.
    EXPECT_TRUE(listed.insert(p.id).second) << "listed twice: " << p.id;
  }
  EXPECT_EQ(listed.size(), 398u);
  EXPECT_EQ(listed, PresentIds());
  // Every id from 0 to 700 is looked up. Gaps such as 121, 122 or 399 must give nullptr, while
  // every present id must be found.
  for (int id = 0; id <= 700; ++id) {
    EXPECT_EQ(svc::FindResourcePicture(id) != nullptr, PresentIds().count(id) == 1) << id;
  }
}

TEST(PictureCatalog, SizesTheLayoutReliesOn) {
  struct Case {
    int id, w, h;
  };
  // Most cases check the first and last id of a range (101/120, 141/159, 501/545). A range whose
  // pictures differ in size at either end is therefore caught.
  for (const Case& c :
       {Case{101, 48, 30}, Case{102, 48, 30}, Case{103, 55, 31},   Case{120, 55, 31},
        Case{381, 43, 24}, Case{398, 43, 24}, Case{130, 65, 30},   Case{141, 50, 71},
        Case{159, 50, 71}, Case{188, 83, 27}, Case{191, 85, 90},   Case{410, 85, 90},
        Case{201, 50, 58}, Case{244, 59, 46}, Case{273, 34, 37},   Case{309, 59, 46},
        Case{369, 50, 77}, Case{501, 50, 58}, Case{530, 59, 46},   Case{545, 50, 77},
        Case{450, 54, 31}, Case{552, 55, 31}, Case{571, 131, 102}, Case{581, 129, 100},
        Case{601, 24, 24}}) {
    const svc::PictureSpec* p = svc::FindResourcePicture(c.id);
    ASSERT_NE(p, nullptr) << c.id;
    EXPECT_EQ(std::make_pair(p->width, p->height), std::make_pair(c.w, c.h)) << c.id;
  }
}

TEST(PictureCatalog, WindowPicturesAreNamedOnce) {
  std::set<std::string> names;
  for (const auto& p : svc::WindowPictures()) {
    EXPECT_TRUE(names.insert(p.name).second) << p.name;
    EXPECT_GT(p.width, 0) << p.name;
    EXPECT_GT(p.height, 0) << p.name;
  }
  // The frame is cut into pieces at fixed places, so its size is part of the contract.
  const svc::WindowPictureSpec* skin = svc::FindWindowPicture("skin");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(std::make_pair(skin->width, skin->height), std::make_pair(46, 220));
  // An unknown name gives nullptr, not some default picture.
  EXPECT_EQ(svc::FindWindowPicture("no such picture"), nullptr);
}

}  // namespace
