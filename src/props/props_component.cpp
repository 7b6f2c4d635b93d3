// The program-wide link to the props component: its load from the plug-in beside the
// program, and its close.
#include "props/props_component.h"

#include "platform/failure.h"
#include "platform/form.h"
#include "props/plugin_component.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"

std::unique_ptr<PropsComponent> Prop_GameDll;
Integer Prop_GameDllState = 0;

namespace {

// The hot spot lies between the own avatar and the own name, over the lower part of the
// avatar's height, in design pixels.
constexpr double kHotSpotLeft = 100;
constexpr double kHotSpotTop = 680;
constexpr double kHotSpotWidth = 72;
constexpr double kHotSpotHeight = 72;

void PlaceVideoHotSpot() {
  plat::Image& spot = MainForm().Proponeself;
  spot.Move(kHotSpotLeft * g_scaleX, kHotSpotTop * g_scaleY, kHotSpotWidth * g_scaleX,
            kHotSpotHeight * g_scaleY);
  spot.SetVisible(true);
}

void PutAway(plat::Image& chest) {
  chest.SetVisible(false);
  chest.SetEnabled(false);
}

// The chest pictures ImgProp(1) to ImgProp(last): loaded (hidden, disabled) while the
// component runs, unloaded when it closes.
void LoadChestPictures() {
  MainFormT& f = MainForm();
  PutAway(f.ImgProp(0));
  for (int i = 1; i < g_baoPosCount; ++i) {
    if (!f.ImgProp.Exists(i)) f.ImgProp.Load(i);
    PutAway(f.ImgProp(i));
  }
}

bool StartComponent() {
  MainFormT& f = MainForm();
  if (!Prop_GameDll) {
    if (g_bAtTable == 0) {
      Prop_GameDllState = -1;
      return false;
    }
    PluginComponent created = CreatePluginComponent(PropsPluginPath());
    switch (created.outcome) {
      case PluginLoad::Missing:
        Prop_GameDllState = -1;
        return false;
      case PluginLoad::Failed:
        return false;
      case PluginLoad::Created:
        Prop_GameDll = std::move(created.component);
        break;
    }
  }
  if (g_bAtTable == 0) {
    Prop_GameDllState = -1;
    return false;
  }
  Prop_GameDllState = -1;
  const Integer scaleMode = g_scaleY == 1.0f ? kPropsFullSize : kPropsReduced;
  const plat::FormView* view = f.View();
  if (!Prop_GameDll->Initdll(g_propUserName, g_loginString, "DLL", view ? view->NativeId() : 0,
                             "newvxp", scaleMode, g_propInitArg)) {
    g_bPropPump = 0;
    Prop_GameDllState = 0;
    Prop_GameDll.reset();
    return false;
  }
  g_baoPosCount = 0;
  Prop_GameDllState =
      Prop_GameDll->GetBaoInfo(g_baoPos, g_baoPosCount, g_baoCentre, g_baoSeatPos, g_baoLabelPos,
                               g_baoAnim, g_baoPic, g_baoPicSize, g_baoOpenPic, g_baoOpenPicSize)
          ? 2
          : 1;
  LoadChestPictures();
  PlaceVideoHotSpot();
  g_bPropPump = TRUE16;
  return true;
}

}  // namespace

bool PropsActive() {
  return Prop_GameDllState > 0 && Prop_GameDll;
}

void InitPropsState() {
  Prop_GameDll.reset();
  Prop_GameDllState = 0;
}

bool InitGameDll() {
  MainFormT& f = MainForm();
  f.Bank.SetVisible(true);
  f.Bank.ZOrder(0);
  // The F-keys reach the component through the window's key handler.
  f.SetKeyPreview(true);
  // The platform's generator is seeded once at start-up; seeding it again from the clock
  // here would undo the seed a test sets.
  g_baoNames = {};
  try {
    return StartComponent();
  } catch (const plat::RuntimeFailure&) {
    return false;
  }
}

void ExitGameDll(Integer flag) {
  if (Prop_GameDllState < 1) return;
  MainFormT& f = MainForm();
  if (Prop_GameDll) Prop_GameDll->InitExit(flag);
  Prop_GameDllState = 0;
  g_bPropPump = 0;
  f.TimerProp.SetEnabled(false);
  f.TimerPropLabel.SetEnabled(false);
  g_bPropLabel = 0;
  g_bBaoCountdown = 0;
  g_bBaoAnim = 0;
  g_baoFrame = 0;
  g_bBaoPhase = 0;
  for (int i = f.ImgProp.UBound(); i >= 1; --i) {
    if (f.ImgProp.Exists(i)) f.ImgProp.Unload(i);
  }
  PutAway(f.ImgProp(0));
  f.LbProp.SetCaption("");
  f.LbProp.SetVisible(false);
}
