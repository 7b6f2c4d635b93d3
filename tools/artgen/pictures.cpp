// Dispatch from a catalogue entry to the family that draws it.
#include "pictures.h"

#include "tiles.h"

namespace artgen {

QImage DrawResourcePicture(const svc::PictureSpec& s) {
  using G = svc::PictureGroup;
  // Each family takes its size from the entry, except tiles and bonus tiles, whose drawing
  // functions receive no width or height.
  switch (s.group) {
    case G::Toolbar:
      return DrawToolbarButton(s.width, s.height, s.index);
    case G::Panel:
      return DrawPanel(s.width, s.height);
    case G::Compass:
      return DrawCompass(s.width, s.index);
    case G::Switch:
      return DrawSwitch(s.width, s.height, s.index);
    case G::ClaimButton:
      return DrawClaimButton(s.width, s.height, s.index);
    case G::Die:
    case G::SmallDie:
      // Catalogue indices are zero-based, while pips count from one.
      return DrawDie(s.width, s.index + 1);
    case G::RollingDie:
      return DrawRollingDie(s.width, s.index);
    case G::ClaimWord:
      return DrawClaimWord(s.width, s.height, s.index);
    case G::Avatar:
      return DrawAvatar(s.width, s.height, s.index);
    case G::Tile:
      // Index 40 gives 40/36 = 1 and 40%36 = 4.
      return DrawTile(s.index / 36, s.index % 36);
    case G::BonusTile:
      // Index 10 gives 10/9 = 1 and 10%9+1 = 2, so the second number is one-based.
      return DrawBonusTile(s.index / 9, s.index % 9 + 1);
    case G::BankButton:
      return DrawBankButton(s.width, s.height, s.index == 1);
    case G::ActionButton:
      return DrawActionButton(s.width, s.height, s.index);
    case G::ActionBubble:
      return DrawActionBubble(s.width, s.height, s.index);
    case G::WindBubble:
      return DrawWindBubble(s.width, s.height, s.index);
  }
  // The empty image fails SavePng's size check for any entry with a nonzero size.
  return {};
}

}  // namespace artgen
