// Start-up: the command line of 15 "$" fields, the window's size and scale, the login frame
// and the connection, in the order the hall and the server rely on.
#include "net/startup.h"

#include <optional>
#include <string>

#include "chat/chat.h"
#include "net/hall_link.h"
#include "net/rings.h"
#include "net/socks5.h"
#include "net/window_frame.h"
#include "platform/failure.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "props/props_component.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "services/text_numbers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "table/form_layout.h"
#include "table/seat_change.h"

namespace {

constexpr int kFields = 15;
constexpr char kFieldEnd = '$';
constexpr const char* kDefaultHall = "Vexel山庄";

// The design area in pixels, and the window with its painted frame in twips: a caption of
// 300 and edges of 120 around the 1024 x 768 table.
constexpr int kDesignWidthPx = 1024;
constexpr int kDesignHeightPx = 768;
constexpr double kFramedWidth = 15600;
constexpr double kFramedHeight = 11940;
constexpr double kFrameTop = 300;
constexpr double kFrameEdge = 120;
constexpr float kSmallScaleX = 800.0f / 1024.0f;
constexpr float kSmallScaleY = 600.0f / 768.0f;

constexpr int kNameOffset = 16;
constexpr int kLoginStringOffset = 32;
constexpr int kLoginMarkOffset = 14;
constexpr std::size_t kMaxProxyText = 255;  // its length travels as one byte
constexpr Long kFirstServerPort = 1;
// A hall that starts a direct connection sends 0 as the proxy's port.
constexpr Long kFirstProxyPort = 0;
constexpr Long kLastPort = 65535;
constexpr int kTuneWave = 1;  // majiang.wav
constexpr Long kFullVolume = 3000;

// Hosted play is a switch for tests and demos, never set by the hall: the computer player
// takes the own seat's turns when the environment has TARMJ_HOSTED=1.
Integer HostedSwitch() {
  return plat::Plat().Environment("TARMJ_HOSTED") == "1" ? TRUE16 : FALSE16;
}

// Opening the sound device waits on the sound server: it comes once the connection has
// started (or start-up has nothing more to start), so the tune begins a few milliseconds
// later but the server sees the connection that much sooner.
void StartTune() {
  if (g_bSound != TRUE16) return;
  InitDirectSound();
  StopWave();
  PlayWave(g_wavePath(kTuneWave), true);
  SetWaveVolume(kFullVolume);
}

// Start-up's handler names the procedure in the failure's line.
[[noreturn]] void Fail(const std::string& what) {
  throw plat::RuntimeFailure(what);
}

std::string Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A field that must be a number (blanks around it allowed); anything else fails start-up,
// and is never read as 0 or as its leading digits.
double Number(const std::string& field) {
  const std::optional<double> v = WholeNumber(field);
  if (!v) Fail("not a number: " + field);
  return *v;
}

Integer IntegerField(const std::string& field) {
  return RoundToInteger(Number(field));
}

// Mended: ports were read as 16-bit numbers, which refused valid ports above 32767; a port
// is now any of first..65535.
Long PortField(const std::string& field, Long first) {
  const double v = Number(field);
  if (!(v >= first - 0.5 && v < kLastPort + 0.5)) Fail("port out of range: " + field);
  const Long port = RoundToLong(v);
  if (port < first || port > kLastPort) Fail("port out of range: " + field);
  return port;
}

std::string ProxyText(const std::string& field) {
  if (plat::CharCount(field) > kMaxProxyText) Fail("proxy text longer than 255 characters");
  return field;
}

// The window's height and width in twips, the frame painted on screens larger than the
// 1024 x 768 design area, and the layout scale.
void SizeWindow(MainFormT& f) {
  const plat::Platform& p = plat::Plat();
  const int screenW = p.ScreenWidthPx();
  const int screenH = p.ScreenHeightPx();
  if (screenH > kDesignHeightPx) {
    f.Move(f.Left(), 0, f.Width(), kFramedHeight);
    DrawSkin();
    f.Pic1.SetHeight(f.Height() - kFrameTop - kFrameEdge);
    f.Pic1.SetTop(kFrameTop);
  } else {
    f.Move(f.Left(), 0, f.Width(), screenH * plat::kTwipsPerPixel);
    f.Pic1.SetHeight(f.Height());
    f.Pic1.SetTop(0);
  }
  if (screenW > kDesignWidthPx) {
    f.Move(0, f.Top(), kFramedWidth, f.Height());
    DrawSkin();
    f.Pic1.SetWidth(f.Width() - 2 * kFrameEdge);
    f.Pic1.SetLeft(kFrameEdge);
  } else {
    f.Move(0, f.Top(), screenW * plat::kTwipsPerPixel, f.Height());
    f.Pic1.SetWidth(f.Width());
    f.Pic1.SetLeft(0);
  }

  // Strictly less: a 1024 x 768 screen counts as full size.
  if (screenH < kDesignHeightPx || screenW < kDesignWidthPx) {
    g_scaleY = kSmallScaleY;
    g_scaleX = kSmallScaleX;
    f.Pic1.SetPicture(nullptr);
    const double w = f.Pic2.Width();
    const double h = f.Pic2.Height();
    f.Pic1.PaintPicture(f.Pic2.GetPicture(), 0, 0, w, h, 0, 0, w, h);
    f.Pic1.ZOrder(1);
    f.Host.Move(6, 192);
    f.Zhuang.Move(45, 192);
    for (int i = 0; i <= 1; ++i) {
      plat::Font font = f.Sysmsg(i).GetFont();
      font.size = 8;
      f.Sysmsg(i).SetFont(font);
    }
  } else {
    g_scaleY = 1.0f;
    g_scaleX = 1.0f;
  }
}

void ShowTableName(MainFormT& f, const std::string& text) {
  if (g_scaleX < 1.0f) f.Location.SetFontSize(10);
  if (plat::CharCount(text) > 10) f.Location.SetFontSize(f.Location.GetFont().size - 2);
  f.Location.SetCaption(text);
}

void StoreField(MainFormT& f, int n, const std::string& text) {
  switch (n) {
    case 1:
      custom(0).name = text;
      g_propUserName = text;
      break;
    case 2:
      g_loginString = text;
      break;
    case 3:
      g_serverHost = text;
      break;
    case 4:
      g_serverPort = PortField(text, kFirstServerPort);
      break;
    case 5:
      ShowTableName(f, text);
      break;
    case 6:
      g_proxyKind = IntegerField(text);
      break;
    case 7:
      g_proxyHost = text;
      break;
    case 8:
      g_proxyPort = PortField(text, kFirstProxyPort);
      break;
    case 9:
      g_proxyUser = ProxyText(text);
      break;
    case 10:
      g_proxyPass = ProxyText(text);
      break;
    case 11:
      if (LeadingNumber(text) == 1) g_bOwnCaption = TRUE16;
      break;
    case 12:
      g_hallCaption = text;
      break;
    case 13:
      g_ownCaption = text;
      break;
    case 14:
      Prop_swicth = IntegerField(text);
      break;
    case 15:
      g_propInitArg = IntegerField(text);
      break;
    default:
      break;
  }
}

// Each field ends with "$"; a field whose "$" is missing is not read. A line that
// does not end with "$" is the watching mode: after the fifth field comes the watched
// player's id.
void ReadCommandLine(MainFormT& f) {
  std::string line = Trim(plat::Plat().CommandLine());
  if (line.empty()) {
    StartTune();
    plat::Plat().MessageBox("本游戏需从游戏大厅中启动！", "警告");
    plat::Plat().EndProgram("start-up: empty command line");
  }
  g_bWatch = line.back() == kFieldEnd ? FALSE16 : TRUE16;
  for (int n = 1; n <= kFields; ++n) {
    const std::size_t end = line.find(kFieldEnd);
    if (end == std::string::npos) continue;
    const std::string field = line.substr(0, end);
    line.erase(0, end + 1);
    StoreField(f, n, field);
    if (n == 5 && g_bWatch != 0) Detail(0).userId = Number(line);
  }
}

// Writes text from offset on, one byte per character; a character that is not one byte in
// the code page, or a byte past the frame's end, fails. what names the text for the
// failure's message.
void WriteLoginText(int offset, const std::string& text, const char* what) {
  for (char32_t cp : plat::Utf8ToCodePoints(text)) {
    if (!plat::IsSingleByteInCodePage(cp))
      Fail(std::string(what) + " \"" + text +
           "\" does not fit the login frame: it has a character that is not one byte");
    g_loginFrame(offset++) = static_cast<Byte>(plat::CodePageValue(cp));
  }
}

// Instruction 18 with the user name from byte 16 and the login string from byte
// 32; a name longer than 16 characters is overwritten by the login string as far as it
// reaches. No echo token: none is known yet.
void BuildLoginFrame() {
  g_loginFrame = WireFrame{};
  g_loginFrame(kCmdHighOffset) = 0;
  g_loginFrame(kCmdOffset) = static_cast<Byte>(CMD_LOGIN);
  g_loginFrame(kLoginMarkOffset) = 1;
  WriteLoginText(kNameOffset, custom(0).name, "the user name");
  WriteLoginText(kLoginStringOffset, g_loginString, "the login string");
}

void RunStartUp() {
  MainFormT& f = MainForm();
  ResetNetBuffers();
  if (plat::Plat().PreviousInstance()) {
    plat::Plat().MessageBox("Tarrow麻将游戏已经运行！", "警告");
    RestoreHall();
    plat::Plat().EndProgram("start-up: a previous instance runs");
  }

  g_bDebugLog = 0;
  g_bAnNiuFlag = TRUE16;
  g_bHosted = HostedSwitch();
  g_countDownLen = 8;
  g_bRoundEnd = 0;
  f.WebBrowser2.SetVisible(false);
  f.m_bSkinNormal = true;

  SizeWindow(f);

  g_bSendPending = g_bDataArrived = g_bLoginPending = g_bBlink = false;
  g_bWatchLink = g_bTurnCount = g_bReadyCount = false;
  g_watchLinkTicks = 0;
  g_bSpeakShow = 0;
  g_bCanChat = TRUE16;
  g_bConnecting = 0;

  g_bMusic = g_bEffects = g_bSound = TRUE16;
  InitSoundPaths();
  // Read here, not when the first phrase arrives: no file is read while a frame is handled.
  LoadQuickPhrases();

  g_bCanRecon = 0;
  g_shuffleIndex = 0;
  f.TimerShuffle.SetEnabled(false);
  EndSeatChange();
  g_shuffleCaption(0) = "正在随机换座中..";
  g_shuffleCaption(1) = "正在随机换座中...";
  g_shuffleCaption(2) = "正在随机换座中....";
  g_shuffleCaption(3) = "正在随机换座中.....";

  g_bDeskInit = 0;
  g_silenceTicks = 0;
  g_chatFlash = 0;
  g_dispatchMark = 0;
  g_dispatchState = 0;

  // The picture tables and the first layout pass need the scale chosen above.
  g_bStarting = TRUE16;
  InitGifTables();
  InitFormLayout();
  g_bStarting = 0;
  g_juNum = 0;
  g_bHistory = 0;
  g_curPaiImage = -1;
  g_prevPaiImage = -1;
  g_bOwnCaption = 0;

  ReadCommandLine(f);

  f.Sysmsg(0).Clear();
  f.Sysmsg(0).AddItem("正在连接服务器...");
  f.TimerBong.SetEnabled(false);
  g_bGameData = TRUE16;

  BuildLoginFrame();
  StartConnection(f);
  StartTune();

  if (g_bOwnCaption != 0) {
    f.SetCaption(g_ownCaption);
    g_countDownLen = 1;
    g_bHosted = HostedSwitch();
  } else {
    g_hallCaption = kDefaultHall;
  }
  RestoreHall();
  f.Show();
  // The second pass makes MJ_Image(1..145): anything that needs every tile picture comes
  // after it.
  InitFormLayout2();
  custom(0).seat = 0;
  g_bReconAccepted = 0;
  g_bSessionOver = 0;

  HoldTestCommandsForReceivedFrames();

  // The hall's messages reach the window from here on; the unload puts the old procedure
  // back.
  g_prevWndProc = f.WindowProc;
  f.WindowProc = HallWndProc;
  f.EnableWindowLink();
  f.Chat.ZOrder(1);
}

}  // namespace

void StartConnection(MainFormT& f) {
  if (g_proxyKind == kProxyDirect) {
    f.Winsock1.SetRemoteHost(g_serverHost);
    f.Winsock1.SetRemotePort(g_serverPort);
    f.Winsock1.Connect();
    f.TimerBong.SetEnabled(true);
    g_bLoginPending = true;
    g_loginTicks = 0;
  } else if (g_proxyKind == kProxySocks5) {
    g_bLoginPending = false;
    ConnectViaProxy(f.Winsock1);
  }
}

void MainForm_Form_Load() {
  try {
    RunStartUp();
  } catch (const plat::RuntimeFailure& failure) {
    // Any failure of start-up ends the program, after the hall is brought back with
    // whatever caption is known by then.
    RestoreHallAndFail(std::string("start-up: ") + failure.what());
  }
}
