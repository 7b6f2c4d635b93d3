// The props plug-in's program-wide values: the command line's props settings, the item the
// scheduler's pump fetched last, the prop label's time-out, the hand result that waits for
// the plug-in's score data, the chests' geometry and pictures, and the treasure-chest
// countdown.
#pragma once

#include <string>
#include <vector>

#include "platform/bounded.h"
#include "platform/picture.h"
#include "state/types.h"

// ---- from the command line
extern std::string g_propUserName;  // field 1
extern Integer g_propInitArg;       // field 15, handed to the plug-in at its start
extern Integer Prop_swicth;         // field 14: a player record starts the plug-in only when 1

// ---- the pump and the item it fetched (GetSendBuff fills these)
extern Integer g_bPropPump;
extern Integer g_propSendKind;  // -1 before each fetch
extern std::string g_propText;
extern std::vector<Long> g_propRect;   // width, height, left, top
extern std::vector<Long> g_propStyle;  // interval, ticks shown, font size, fore colour, alignment
extern std::vector<Byte> g_propFrame;  // a frame for the server, 272 bytes
extern plat::Picture g_propPicture;
constexpr Integer PROPSEND_TEXT = 0;
constexpr Integer PROPSEND_LABEL = 1;
constexpr Integer PROPSEND_FRAME = 2;
constexpr Integer PROPSEND_WHISPER = 3;
constexpr Integer PROPSEND_KEY = 4;
constexpr Integer PROPSEND_CARD = 5;

// ---- the prop label's time-out (TimerPropLabel)
extern Integer g_bPropLabel;      // a time-out runs
extern Integer g_propLabelTick;   // ticks counted
extern Integer g_propLabelTicks;  // ticks to show

// ---- the hand result and the plug-in's score data (GetScoreInfo fills these)
extern Integer g_bScorePending;  // a hand result waits to be shown
extern Integer g_bPropScore;     // -1: it waits for the plug-in's score data
extern plat::Bounded<std::string, 0, 3> g_propScoreText;
extern plat::Bounded<Double, 0, 3> g_propPrize;            // 0 = no prize
extern plat::Bounded2<std::string, 0, 1, 0, 3> g_baoInfo;  // (0, seat) name, (1, seat) prizes
// The parts of the last prop text the score sheet showed.
extern std::vector<std::string> g_propLines;

// ---- the chests' geometry and pictures, as the plug-in gave them at load (GetBaoInfo); in
// pixels of the table canvas
using BaoPositions = plat::Bounded2<Long, 0, 14, 0, 1>;  // (chest, 0) left, (chest, 1) top
using BaoPoint = plat::Bounded<Long, 0, 1>;
using BaoSeatPoints = plat::Bounded2<Long, 0, 3, 0, 1>;
extern BaoPositions g_baoPos;
// The chest pictures the plug-in placed, 0..15: ImgProp(0) to ImgProp(g_baoPosCount - 1).
extern Integer g_baoPosCount;
extern BaoPoint g_baoCentre;                    // where an opened chest is shown
extern BaoSeatPoints g_baoSeatPos;              // per seat the point its opened chest flies to
extern BaoPoint g_baoLabelPos;                  // horizontal centre and top of LbProp
extern plat::Bounded<Integer, 0, 1> g_baoAnim;  // prize animation: interval in ms, frames
extern plat::Picture g_baoPic;                  // the closed chest
extern BaoPoint g_baoPicSize;
extern plat::Picture g_baoOpenPic;  // the opened chest
extern BaoPoint g_baoOpenPicSize;
extern plat::Bounded<std::string, 0, 3> g_baoNames;  // per seat the prize caption shown

// ---- the treasure-chest draw
extern plat::Bounded<Integer, 0, 3> Prop_BaoChs;  // per seat the picked chest picture, -1 none
// The draw runs: from the chests shown until the result after them; the component's close
// ends it, and a flight that finds it ended stops.
extern Integer g_bBaoPhase;
extern Integer g_bBaoCountdown;
extern Integer g_baoTicks;  // 0..19: one second is 20 scheduler ticks
extern Integer g_baoSecs;
extern Integer g_bBaoChosen;  // the own pick was made
// ---- the prize animation (TimerProp) and its label
extern Integer g_bBaoAnim;                      // running
extern Integer g_baoFrame;                      // frame counter
extern Integer g_baoFrames;                     // frame count
extern plat::Bounded<Single, 0, 3> g_baoStep;   // prize added per frame
extern plat::Bounded<Double, 0, 3> g_baoShown;  // amount shown
extern Integer g_baoNameWidth;
extern Integer g_baoNumWidth;

// ---- the video hot spot
extern Integer g_bVideoHover;  // -1 while the pointer is latched over the hot spot
extern Integer g_videoShown;   // 1 + index of the video the component shows; 0 none

// Puts every variable above back to its value at program start.
void InitPropsValues();
