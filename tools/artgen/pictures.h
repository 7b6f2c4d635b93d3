// Drawing of every catalogued picture, by family.
#pragma once

#include <QImage>

#include "services/picture_catalog.h"

namespace artgen {

// The picture of a catalogue entry, at the entry's size.
QImage DrawResourcePicture(const svc::PictureSpec& entry);
QImage DrawWindowPicture(const svc::WindowPictureSpec& entry);

// Families (widgets.cpp, dice.cpp, avatars.cpp, windows.cpp, speech_bubbles.cpp).
QImage DrawToolbarButton(int w, int h, int entry);
QImage DrawPanel(int w, int h);
QImage DrawCompass(int size, int ownWind);
QImage DrawSwitch(int w, int h, int entry);
QImage DrawClaimButton(int w, int h, int index);
QImage DrawClaimWord(int w, int h, int index);
QImage DrawBankButton(int w, int h, bool highlighted);
QImage DrawActionButton(int w, int h, int index);
QImage DrawActionBubble(int w, int h, int index);
QImage DrawWindBubble(int w, int h, int index);
QImage DrawDie(int size, int pips);
QImage DrawRollingDie(int size, int frame);
QImage DrawAvatar(int w, int h, int index);
// The sample props plug-in's treasure chest, closed or opened (chests.cpp), drawn for
// kChestSize pixels square.
inline constexpr int kChestSize = 64;
QImage DrawChest(int w, int h, bool open);
// The phrase bubble of a relative seat, 0 own .. 3 right (speech_bubbles.cpp).
QImage DrawSpeechBubble(int w, int h, int seat);

}  // namespace artgen
