// The sound settings window.
#include "ui/vos_set.h"

#include "platform/platform.h"
#include "props/props_component.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "services/text_numbers.h"
#include "state/table_state.h"

namespace {

constexpr long kSwitchTurnOff = 4;  // shown while the option is on
constexpr long kSwitchTurnOn = 5;   // shown while it is off
constexpr long kSwitchMandarin = 6;
constexpr long kLocalDialectGif = 137;  // the same picture as g_switchGif(7)

constexpr double kSwitchWidth = 65;
constexpr double kSwitchHeight = 30;

}  // namespace

VosSet::VosSet()
    : plat::Form("VosSet"),
      Image1(AddArray<plat::Image>("Image1")),
      Command2(AddArray<plat::Image>("Command2")),
      Command1(AddArray<plat::Image>("Command1")) {
  SetCaption("音效设置");
  SetBorderStyle(0);
  SetScaleMode(plat::ScaleMode::Pixels);
  Move(0, 0, 220 * plat::kTwipsPerPixel, 330 * plat::kTwipsPerPixel);
  if (plat::Picture background = plat::Plat().NamedPicture("vosset"))
    SetPicture(std::move(background));

  // The four option labels are part of the window's background picture; their controls
  // keep the places the switches are aligned to.
  Image1(0).SetStretch(true);
  for (int i = 0; i <= 3; ++i) {
    if (i > 0) Image1.Load(i);
    Image1(i).Move(16, 40 + 56 * i, 91, 35);
    Image1(i).SetVisible(true);
  }
  Command2(0).SetStretch(true);
  Command1(0).SetStretch(true);
  Command1.Load(1);
  Command1(1).SetVisible(true);

  OnLoad = [this] { Form_Load(); };
  Command2.OnClick = [this](int index) { Command2_Click(static_cast<Integer>(index)); };
  Command1.OnClick = [this](int index) { Command1_Click(static_cast<Integer>(index)); };
}

void VosSet::Form_Load() {
  SetOpacity(200);

  plat::Image& confirm = Command1(0);
  confirm.Move(28, 264, kSwitchWidth, kSwitchHeight);
  LoadGifResource(GifId(g_switchGif(kSwitchConfirm)), "GIF", confirm);
  plat::Image& cancel = Command1(1);
  cancel.Move(confirm.Left() + 1.4 * confirm.Width(), confirm.Top(), kSwitchWidth, kSwitchHeight);
  LoadGifResource(GifId(g_switchGif(kSwitchCancel)), "GIF", cancel);

  for (int i = 1; i <= 3; ++i) {
    Command2.Load(i);
    Command2(i).SetVisible(true);
  }
  // The start pictures assume the start state: everything on, local-dialect voices.
  for (Integer i = 0; i <= 3; ++i) {
    m_changed(i) = FALSE16;
    plat::Image& label = Image1(i);
    Command2(i).Move(label.Left() + label.Width() + 20, label.Top() + 3, kSwitchWidth,
                     kSwitchHeight);
    ShowSwitch(i, i < 3 ? kSwitchTurnOff : kSwitchMandarin);
  }
}

void VosSet::ShowSwitch(Integer index, long gifEntry) {
  LoadGifResource(GifId(g_switchGif(gifEntry)), "GIF", Command2(index));
}

// Mended: the branch followed Detail(0)'s dialect and both set every dialect to "00", so
// Mandarin could not be chosen again; it now follows the voice folder and gives dialects back.
void VosSet::SwitchDialect(bool numericCodeTest) {
  if (g_voicePath == MandarinVoiceFolder()) {
    g_voicePath = LocalVoiceFolder();
    for (Integer k = 0; k <= 3; ++k) {
      Detail(k).voiceDialect = g_voiceDialect(k);
      Detail(k).voiceCode = g_voiceCode(k);
    }
    ShowSwitch(3, kSwitchMandarin);
    return;
  }
  g_voicePath = MandarinVoiceFolder();
  for (Integer k = 0; k <= 3; ++k) {
    PlayerDetail& d = Detail(k);
    d.voiceDialect = "00";
    const bool code20 = numericCodeTest ? LeadingInteger(d.voiceCode) == 20 : d.voiceCode == "20";
    if (code20 && d.sex == 1) d.voiceCode = "30";
  }
  LoadGifResource(kLocalDialectGif, "GIF", Command2(3));
}

void VosSet::Command2_Click(Integer index) {
  m_changed(index) = static_cast<Integer>(~m_changed(index));
  switch (index) {
    case 0:
      if (g_bMusic != 0) {
        g_bMusic = FALSE16;
        StopWave();
        ShowSwitch(0, kSwitchTurnOn);
      } else {
        g_bMusic = TRUE16;
        PlayWave(g_wavePath(1), true);
        SetWaveVolume(3000);
        ShowSwitch(0, kSwitchTurnOff);
      }
      break;
    case 1:
      g_bEffects = g_bEffects != 0 ? FALSE16 : TRUE16;
      ShowSwitch(1, g_bEffects != 0 ? kSwitchTurnOff : kSwitchTurnOn);
      break;
    case 2:
      g_bSound = g_bSound != 0 ? FALSE16 : TRUE16;
      ShowSwitch(2, g_bSound != 0 ? kSwitchTurnOff : kSwitchTurnOn);
      // The plug-in follows the switch; a cancel later does not tell it.
      if (PropsActive()) Prop_GameDll->rec_state(kRecStateSound, g_bSound);
      break;
    case 3:
      SwitchDialect(false);
      break;
  }
}

void VosSet::Command1_Click(Integer index) {
  Hide();
  if (index == 1) {
    if (m_changed(0) != 0) {
      g_bMusic = static_cast<Integer>(~g_bMusic);
      if (g_bMusic != 0) {
        PlayWave(g_wavePath(1), true);
        SetWaveVolume(3000);
        ShowSwitch(0, kSwitchTurnOff);
      } else {
        StopWave();
        ShowSwitch(0, kSwitchTurnOn);
      }
    }
    if (m_changed(1) != 0) {
      g_bEffects = static_cast<Integer>(~g_bEffects);
      ShowSwitch(1, g_bEffects != 0 ? kSwitchTurnOff : kSwitchTurnOn);
    }
    if (m_changed(2) != 0) {
      g_bSound = static_cast<Integer>(~g_bSound);
      ShowSwitch(2, g_bSound != 0 ? kSwitchTurnOff : kSwitchTurnOn);
    }
    // Mended: the voice folder is taken back too, with the rest of the dialect choice.
    if (m_changed(3) != 0) SwitchDialect(true);
  }
  m_changed.Fill(FALSE16);
}
