// The props plug-in's program-wide values, defined once with their start values.
#include "state/props_state.h"

// Each definition below has the same start value that InitPropsValues assigns again, so a new
// variable needs both a definition here and a matching line there.
std::string g_propUserName;
Integer g_propInitArg = 0;
Integer Prop_swicth = 0;

Integer g_bPropPump = 0;
// Starts at -1 rather than 0 because 0 is PROPSEND_TEXT, and -1 matches no item kind.
Integer g_propSendKind = -1;
std::string g_propText;
std::vector<Long> g_propRect;
std::vector<Long> g_propStyle;
std::vector<Byte> g_propFrame;
plat::Picture g_propPicture;

Integer g_bPropLabel = 0;
Integer g_propLabelTick = 0;
Integer g_propLabelTicks = 0;

Integer g_bScorePending = 0;
Integer g_bPropScore = 0;
// These Bounded tables start default-constructed and hold one entry per seat, 0..3.
// InitPropsValues resets them by assigning an empty brace list.
plat::Bounded<std::string, 0, 3> g_propScoreText;
plat::Bounded<Double, 0, 3> g_propPrize;
plat::Bounded2<std::string, 0, 1, 0, 3> g_baoInfo;
std::vector<std::string> g_propLines;

BaoPositions g_baoPos;
Integer g_baoPosCount = 0;
BaoPoint g_baoCentre;
BaoSeatPoints g_baoSeatPos;
BaoPoint g_baoLabelPos;
plat::Bounded<Integer, 0, 1> g_baoAnim;
plat::Picture g_baoPic;
BaoPoint g_baoPicSize;
plat::Picture g_baoOpenPic;
BaoPoint g_baoOpenPicSize;
plat::Bounded<std::string, 0, 3> g_baoNames;

plat::Bounded<Integer, 0, 3> Prop_BaoChs;
Integer g_bBaoPhase = 0;
Integer g_bBaoCountdown = 0;
Integer g_baoTicks = 0;
Integer g_baoSecs = 0;
Integer g_bBaoChosen = 0;
Integer g_bBaoAnim = 0;
Integer g_baoFrame = 0;
Integer g_baoFrames = 0;
plat::Bounded<Single, 0, 3> g_baoStep;
plat::Bounded<Double, 0, 3> g_baoShown;
Integer g_baoNameWidth = 0;
Integer g_baoNumWidth = 0;

Integer g_bVideoHover = 0;
Integer g_videoShown = 0;

// Assigns each value in the order of the definitions above. Strings and vectors are emptied with
// clear; Bounded tables and BaoPoint records take {}; the three pictures (g_propPicture, g_baoPic,
// g_baoOpenPic) get nullptr.
void InitPropsValues() {
  g_propUserName.clear();
  g_propInitArg = 0;
  Prop_swicth = 0;
  g_bPropPump = 0;
  // Goes back to -1, not 0, so that after a reset no item kind is selected.
  g_propSendKind = -1;
  g_propText.clear();
  g_propRect.clear();
  g_propStyle.clear();
  g_propFrame.clear();
  g_propPicture = nullptr;
  g_bPropLabel = 0;
  g_propLabelTick = 0;
  g_propLabelTicks = 0;
  g_bScorePending = 0;
  g_bPropScore = 0;
  g_propScoreText = {};
  g_propPrize = {};
  g_baoInfo = {};
  g_propLines.clear();
  g_baoPos = {};
  g_baoPosCount = 0;
  g_baoCentre = {};
  g_baoSeatPos = {};
  g_baoLabelPos = {};
  g_baoAnim = {};
  g_baoPic = nullptr;
  g_baoPicSize = {};
  g_baoOpenPic = nullptr;
  g_baoOpenPicSize = {};
  g_baoNames = {};
  Prop_BaoChs = {};
  g_bBaoPhase = 0;
  g_bBaoCountdown = 0;
  g_baoTicks = 0;
  g_baoSecs = 0;
  g_bBaoChosen = 0;
  g_bBaoAnim = 0;
  g_baoFrame = 0;
  g_baoFrames = 0;
  g_baoStep = {};
  g_baoShown = {};
  g_baoNameWidth = 0;
  g_baoNumWidth = 0;
  g_bVideoHover = 0;
  g_videoShown = 0;
}
