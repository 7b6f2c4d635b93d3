// Tile pictures and the picture resources: the tables that map each picture role to a
// GIF resource id (kept as decimal texts), the rule that turns a tile and a view into a
// tile picture, the loader that puts a resource into a control, and ShowPaiPicture.
#pragma once

#include <string>

#include "platform/bounded.h"
#include "platform/controls.h"
#include "state/types.h"

extern plat::Bounded<std::string, 0, 19> g_anNiuGif;      // toolbar, normal and highlighted
extern plat::Bounded<std::string, 0, 224> g_paiGif;       // tile pictures by picture index
extern plat::Bounded<std::string, 0, 17> g_operationGif;  // claim buttons, 3 states each
extern plat::Bounded<std::string, 0, 15> g_diceGif;       // die faces, then rolling frames
extern plat::Bounded<std::string, 0, 7> g_wordGif;        // claim words
extern plat::Bounded<std::string, 0, 19> g_touGif;        // avatars
extern plat::Bounded<std::string, 0, 7> g_switchGif;      // settings and dialog buttons
extern plat::Bounded<std::string, 0, 3> g_zhiNanGif;      // the compass
extern plat::Bounded<std::string, 0, 3> g_koupaiGif;      // the imgKoupai button
extern plat::Bounded<std::string, 0, 5> g_windGif;        // the ImgWind button
extern plat::Bounded<std::string, 0, 2> g_tsSpeakGif;     // ids with no resource: never load
extern plat::Bounded<std::string, 1, 30> g_fengGif;       // wind-declaration bubbles
extern plat::Bounded<std::string, 0, 8> g_speakGif;       // action bubbles by seat
extern plat::Bounded<std::string, 0, 5> g_dieFaceGif;     // six small die faces

// The g_switchGif entries of the dialogs' confirm and cancel buttons.
constexpr long kSwitchConfirm = 0;
constexpr long kSwitchCancel = 2;
// The g_anNiuGif entries of the next-hand button at rest and armed.
constexpr int kNextHandNormal = 4;
constexpr int kNextHandArmedGif = 6;

// Fills every table; the full-size toolbar and compass pictures only when g_scaleX is
// exactly 1.0. Start-up calls it once, after the scale is known.
void InitGifTables();
// Empties every table, as before InitGifTables.
void ClearGifTables();

// The picture index of a tile in a view (0..3 the relative seat whose laid tiles show it,
// 4 the own standing hand): 36 per view and 9 per suit for the four suits, 180 + 9 per
// view for the bonus tiles. Indexes 7 and 8 of each view are the standing and lying backs.
Integer PaiPictureIndex(Integer tile, Integer view);

// The resource id a table entry names; 0 (no resource) for a text that is not a number.
long GifId(const std::string& text);

// Puts resource id of type kind into the Picture of target (an image, picture box or
// form). 1 on success; 0 on any failure, and the target keeps its old picture.
Integer LoadGifResource(long id, const std::string& kind, plat::Control& target);
// True when image names one of the 146 tile pictures (the image fields hold -1 for none).
bool IsTilePicture(Integer image);
// True when tile picture slot (0..145) shows tile picture index (0..179).
bool ShowsPaiPicture(Integer slot, Integer index);

// Shows tile picture index (0..224) in MJ_Image(slot) (0..145). The slot is hidden while
// the picture changes and shown again afterwards, also when the load failed.
void ShowPaiPicture(Integer slot, Integer index);
