// The catalogue of every picture the program ships: the numbered GIF resources and the
// window pictures, with their sizes. The picture generator draws exactly these, a test
// checks that the program embeds exactly these, and the headless backend's tests register
// them at these sizes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace svc {

// What a numbered picture is; `index` in PictureSpec counts within the group.
enum class PictureGroup {
  Toolbar,       // 101..120 full size, 381..398 small: index = entry of the toolbar table
  Panel,         // 123..125, present but named by nothing
  Compass,       // 126..129 small, 565..568 full size: index = own wind 0..3
  Switch,        // 130..137: index 0..7
  ClaimButton,   // 141..159: index = id - 141 (three states per button)
  Die,           // 161..166: index = pips - 1
  RollingDie,    // 167..176: index = frame
  ClaimWord,     // 183..190: index 0..7
  Avatar,        // 191..200 male, 401..410 female: index 0..19
  Tile,          // 201..380: index = 36 * view + entry
  BonusTile,     // 501..545: index = 9 * view + rank - 1
  BankButton,    // 450..451: index 0 normal, 1 hover
  ActionButton,  // 550..555: index 0..5
  ActionBubble,  // 556..564: index = 3 * action + seat - 1
  WindBubble,    // 571..600: index = 10 * (seat - 1) + k - 1
  SmallDie,      // 601..606: index = pips - 1
};

struct PictureSpec {
  int id = 0;
  int width = 0;
  int height = 0;
  PictureGroup group = PictureGroup::Panel;
  int index = 0;
  std::string role;
};

struct WindowPictureSpec {
  std::string name;  // the key: the picture lives at window/<name>
  int width = 0;
  int height = 0;
  std::string role;
};

// Tile views: 0 own lying, 1 left, 2 opposite, 3 right, 4 own standing hand.
inline constexpr int kTileViews = 5;
int TileViewWidth(int view);
int TileViewHeight(int view);

// The dark rail that a table felt `width` pixels wide draws around its cloth, in pixels:
// what stands on the table keeps inside it.
double FeltRailPx(int width);

// Ascending by id.
const std::vector<PictureSpec>& ResourcePictures();
const std::vector<WindowPictureSpec>& WindowPictures();
const PictureSpec* FindResourcePicture(int id);
const WindowPictureSpec* FindWindowPicture(std::string_view name);

}  // namespace svc
