// The picture catalogue: every numbered picture and every window picture with its size.
#include "services/picture_catalog.h"

#include <algorithm>
#include <array>

namespace svc {
namespace {

// Width and height of each tile view, in the order of kViewName: view 2 (opposite) is 34 by 37
// pixels and view 4 (own standing) is 50 by 77. Every tile and bonus-tile picture of a view takes
// that view's size.
constexpr std::array<int, kTileViews> kViewWidth = {50, 59, 34, 59, 50};
constexpr std::array<int, kTileViews> kViewHeight = {58, 46, 37, 46, 77};
constexpr std::array<const char*, kTileViews> kViewName = {"own lying", "left seat", "opposite",
                                                           "right seat", "own standing"};
// Relative seats in the order own, left, opposite, right. The bubble loops of BuildResources use
// only entries 1 to 3, so the own seat gets no bubble there.
constexpr std::array<const char*, 4> kSeatName = {"own", "left", "opposite", "right"};

// Names entry 0..35 of a view. Entries 0..8 are the honours and the two backs, then nine per suit.
// So entry 20 gives rank 20 % 9 + 1 = 3 and suit 20 / 9 - 1 = 1, "3 of characters".
std::string TileRole(int entry) {
  static constexpr std::array<const char*, 9> kHonour = {"east",
                                                         "south",
                                                         "west",
                                                         "north",
                                                         "red dragon 中",
                                                         "green dragon 发",
                                                         "white dragon 白",
                                                         "standing back",
                                                         "lying face down"};
  static constexpr std::array<const char*, 3> kSuit = {"bamboo", "characters", "dots"};
  if (entry < 9) return kHonour[entry];
  return std::to_string(entry % 9 + 1) + " of " + kSuit[entry / 9 - 1];
}

// Ranks 1..8 are flowers and rank 9 is the blank bonus tile.
std::string BonusRole(int rank) {
  return rank == 9 ? "blank bonus tile" : "flower " + std::to_string(rank);
}

// Twenty toolbar pictures: each word at an even i and its highlighted form at the odd i after it.
// The first pair (i 0 and 1) is 48 by 30 and the rest are 55 by 31. Only i 2..19 also get a 43 by
// 24 copy at 379 + i (ids 381..398), with the same index.
void AddToolbar(std::vector<PictureSpec>& out) {
  static constexpr std::array<const char*, 10> kWord = {"发送", "聊天", "开始", "继续", "设置",
                                                        "隐藏", "战绩", "历史", "规则", "退出"};
  for (int i = 0; i < 20; ++i) {
    std::string role = std::string("toolbar ") + kWord[i / 2] + (i % 2 ? " highlighted" : "");
    bool send = i < 2;
    out.push_back({101 + i, send ? 48 : 55, send ? 30 : 31, PictureGroup::Toolbar, i, role});
    // The reduced window keeps the send pair and has its own smaller set of the others.
    if (!send) out.push_back({379 + i, 43, 24, PictureGroup::Toolbar, i, role + ", small"});
  }
}

// Builds the groups in a push order that is not ascending by id; the 565 compass pictures go in
// before the 130 switches. The vector is sorted once at the end.
std::vector<PictureSpec> BuildResources() {
  std::vector<PictureSpec> out;
  AddToolbar(out);
  for (int i = 0; i < 3; ++i)
    out.push_back({123 + i, 60, 30, PictureGroup::Panel, i, "panel"});
  // The compass pictures go by the index of the own seat bit: 1 north, 2 west, 4 south, 8 east.
  static constexpr std::array<const char*, 4> kWind = {"北", "西", "南", "东"};
  for (int i = 0; i < 4; ++i) {
    std::string role = std::string("compass, own wind ") + kWind[i];
    out.push_back({126 + i, 78, 78, PictureGroup::Compass, i, role + ", small"});
    out.push_back({565 + i, 100, 100, PictureGroup::Compass, i, role});
  }
  static constexpr std::array<const char*, 8> kSwitch = {
      "确定", "确定 highlighted", "取消", "取消 highlighted", "关闭", "开启", "普通话", "方言"};
  for (int i = 0; i < 8; ++i) {
    out.push_back({130 + i, 65, 30, PictureGroup::Switch, i, std::string("switch ") + kSwitch[i]});
  }
  static constexpr std::array<const char*, 7> kClaim = {"吃", "碰", "杠",        "unnamed",
                                                        "胡", "过", "胡 variant"};
  static constexpr std::array<const char*, 3> kState = {"normal", "offered", "pressed"};
  // Nineteen claim buttons: three states for each of the first six claims and only the normal
  // state of the seventh. So i 18 is id 159, "胡 variant, normal".
  for (int i = 0; i < 19; ++i) {
    std::string role = std::string("claim button ") + kClaim[i / 3] + ", " + kState[i % 3];
    out.push_back({141 + i, 50, 71, PictureGroup::ClaimButton, i, role});
  }
  for (int i = 0; i < 6; ++i) {
    out.push_back({161 + i, 40, 40, PictureGroup::Die, i, "die " + std::to_string(i + 1)});
    out.push_back(
        {601 + i, 24, 24, PictureGroup::SmallDie, i, "small die " + std::to_string(i + 1)});
  }
  for (int i = 0; i < 10; ++i) {
    out.push_back(
        {167 + i, 40, 40, PictureGroup::RollingDie, i, "rolling die " + std::to_string(i)});
  }
  struct Word {
    const char* text;
    int w, h;
  };
  static constexpr std::array<Word, 8> kWords = {{{"吃", 56, 56},
                                                  {"碰", 56, 56},
                                                  {"杠", 58, 58},
                                                  {"暗杠", 78, 38},
                                                  {"红中杠", 84, 27},
                                                  {"赖子杠", 83, 27},
                                                  {"明杠", 78, 38},
                                                  {"胡", 43, 32}}};
  for (int i = 0; i < 8; ++i) {
    out.push_back({183 + i, kWords[i].w, kWords[i].h, PictureGroup::ClaimWord, i,
                   std::string("claim word ") + kWords[i].text});
  }
  // Male avatars take ids 191..200. Female ones take 391 + i, which for i 10..19 is 401..410. The
  // index runs 0..19 across both.
  for (int i = 0; i < 20; ++i) {
    std::string role = std::string("avatar ") + (i < 10 ? "m" : "w") + std::to_string(i % 10 + 1);
    out.push_back({i < 10 ? 191 + i : 391 + i, 85, 90, PictureGroup::Avatar, i, role});
  }
  // Ids here match what InitGifTables puts into g_paiGif. Tile picture index 36 * view + entry is
  // id 201 plus that index, so view 4 entry 35 is 380. Bonus ranks take 501 + 9 * view + rank - 1,
  // up to 545 for view 4 rank 9.
  for (int view = 0; view < kTileViews; ++view) {
    for (int entry = 0; entry < 36; ++entry) {
      std::string role = std::string("tile ") + kViewName[view] + ": " + TileRole(entry);
      out.push_back({201 + 36 * view + entry, kViewWidth[view], kViewHeight[view],
                     PictureGroup::Tile, 36 * view + entry, role});
    }
    for (int rank = 1; rank <= 9; ++rank) {
      std::string role = std::string("tile ") + kViewName[view] + ": " + BonusRole(rank);
      out.push_back({501 + 9 * view + rank - 1, kViewWidth[view], kViewHeight[view],
                     PictureGroup::BonusTile, 9 * view + rank - 1, role});
    }
  }
  out.push_back({450, 54, 31, PictureGroup::BankButton, 0, "仓库"});
  out.push_back({451, 54, 31, PictureGroup::BankButton, 1, "仓库 highlighted"});
  static constexpr std::array<const char*, 3> kAction = {"明风", "扣牌", "过"};
  for (int i = 0; i < 6; ++i) {
    out.push_back({550 + i, 55, 31, PictureGroup::ActionButton, i,
                   std::string("button ") + kAction[i / 2] + (i % 2 ? " highlighted" : "")});
  }
  static constexpr std::array<const char*, 3> kBubble = {"扣牌", "白砣", "毛毛"};
  // Nine action bubbles, three per action, for the left, opposite and right seats. For example, i
  // 4 is 白砣 for the opposite seat (4 / 3 = 1, 4 % 3 + 1 = 2).
  for (int i = 0; i < 9; ++i) {
    out.push_back({556 + i, 86, 56, PictureGroup::ActionBubble, i,
                   std::string("bubble ") + kBubble[i / 3] + ", " + kSeatName[i % 3 + 1]});
  }
  static constexpr std::array<const char*, 10> kDeclared = {
      "东", "南", "西", "北", "中", "发", "白", "two honours", "three honours", "four honours"};
  // Thirty wind bubbles, ten for each of seats 1..3. For example, i 15 gives seat 2 and
  // kDeclared[5], "发" for the opposite seat, at 129 by 100.
  for (int i = 0; i < 30; ++i) {
    int seat = i / 10 + 1;
    // The opposite seat's bubbles are a little smaller than the side seats'.
    bool side = seat != 2;
    out.push_back({571 + i, side ? 131 : 129, side ? 102 : 100, PictureGroup::WindBubble, i,
                   std::string("wind bubble ") + kDeclared[i % 10] + ", " + kSeatName[seat]});
  }
  // The sort leaves the vector in ascending id order, which the binary search in
  // FindResourcePicture needs. Without it, lookups would miss pictures pushed out of order.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return out;
}

// The names are the keys FindWindowPicture looks up. After the fixed list come four phrase
// bubbles, speakbox0..3 for own, left, opposite and right. Then close0..2 and min0..2 cover the
// normal, hover and pressed states, each 26 by 20.
std::vector<WindowPictureSpec> BuildWindowPictures() {
  std::vector<WindowPictureSpec> out = {
      {"table", 1024, 768, "table felt, full size"},
      {"table_small", 800, 600, "table felt, reduced window"},
      {"skin", 46, 220, "window frame pieces"},
      {"icon", 32, 32, "window icon"},
      {"time", 81, 38, "turn clock"},
      {"ok", 45, 61, "ready mark"},
      {"vexel", 74, 130, "wild tile frame"},
      {"location", 394, 39, "caption strip"},
      {"word1", 57, 13, "text phrase button"},
      {"word2", 57, 13, "voice phrase button"},
      {"beishu", 80, 29, "multiplier"},
      {"wealth", 80, 29, "wealth"},
      {"host", 36, 36, "dealer mark"},
      {"speak", 86, 74, "claim bubble"},
      {"vosset", 220, 330, "sound settings background"},
      {"notice", 220, 63, "notice background"},
      {"exit", 300, 180, "exit dialog background"},
      {"score", 726, 562, "score sheet background"},
      {"record", 520, 380, "record window background"},
      {"card", 240, 290, "player card background"},
      {"talk", 324, 182, "chat log background"},
      {"huifu", 200, 182, "quick phrases background"},
      {"hand", 32, 32, "pointing-hand cursor"},
      {"shuffle", 320, 56, "random seat change"},
  };
  static constexpr std::array<const char*, 4> kTail = {"down", "left", "up", "right"};
  for (int i = 0; i < 4; ++i) {
    out.push_back({"speakbox" + std::to_string(i), 200, 80,
                   std::string("phrase bubble, ") + kSeatName[i] + " seat, tail " + kTail[i]});
  }
  static constexpr std::array<const char*, 3> kState = {"normal", "hover", "pressed"};
  for (int i = 0; i < 3; ++i) {
    out.push_back({"close" + std::to_string(i), 26, 20, std::string("close button ") + kState[i]});
    out.push_back({"min" + std::to_string(i), 26, 20, std::string("minimise button ") + kState[i]});
  }
  return out;
}

}  // namespace

// Grows with the felt width but never falls below 8 pixels. A width of 1024 gives 12.8 and 800
// gives 10, while 600 gives 7.5, which is raised to 8.
double FeltRailPx(int width) {
  return std::max(8.0, width / 80.0);
}

// at() throws std::out_of_range for a view outside 0..4 rather than reading past the table.
int TileViewWidth(int view) {
  return kViewWidth.at(static_cast<std::size_t>(view));
}

int TileViewHeight(int view) {
  return kViewHeight.at(static_cast<std::size_t>(view));
}

// Built once on the first call and kept for the rest of the run, so the returned reference and any
// pointers into it stay valid. C++11 makes the initialisation of a function-local static
// thread-safe.
const std::vector<PictureSpec>& ResourcePictures() {
  static const std::vector<PictureSpec> pictures = BuildResources();
  return pictures;
}

const std::vector<WindowPictureSpec>& WindowPictures() {
  static const std::vector<WindowPictureSpec> pictures = BuildWindowPictures();
  return pictures;
}

// Binary search over the id-sorted vector. Returns nullptr when no picture has that id, for
// example 160, which lies between the claim buttons and the dice.
const PictureSpec* FindResourcePicture(int id) {
  const auto& all = ResourcePictures();
  auto it = std::lower_bound(all.begin(), all.end(), id,
                             [](const PictureSpec& p, int key) { return p.id < key; });
  return it != all.end() && it->id == id ? &*it : nullptr;
}

// Linear scan over the thirty-four names; returns the first exact match, or nullptr.
const WindowPictureSpec* FindWindowPicture(std::string_view name) {
  for (const auto& p : WindowPictures()) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

}  // namespace svc
