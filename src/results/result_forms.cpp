// The result windows' layouts and their own event handling.
#include "results/result_forms.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "results/hand_records.h"
#include "services/decode_ahead.h"
#include "services/dialog_placement.h"
#include "services/helpers.h"
#include "state/link_state.h"

namespace {

constexpr int kAlpha = 200;
constexpr plat::Colour kPanel = plat::RgbColour(0xF3, 0xE6, 0xC8);
constexpr plat::Colour kText = plat::RgbColour(0x3A, 0x24, 0x10);
constexpr plat::Colour kRed = plat::RgbColour(255, 0, 0);

// A list of the sheet holds the 30-hyphen rule line with room for its scroll bar, and the
// four fit the reduced table window. A won hand's sheet runs to 30 lines (a capped win
// adds two), its totals and final line last: the lists show them all without scrolling.
// Centred over the window, framed or not, the sheet leaves the top seats' rank words
// above it clear: the avatars' row, the final lines and the margins take no more height
// than they need.
constexpr double kSheetWidth = 170;
constexpr double kSheetStep = 176;
constexpr double kAvatarTop = 32;
constexpr double kAvatarSize = 40;
constexpr double kSheetTop = kAvatarTop + kAvatarSize + 4;
constexpr double kSheetHeight = 484;
constexpr double kFinalTop = kSheetTop + kSheetHeight + 4;
constexpr double kFinalHeight = 20;
constexpr double kListFontSize = 9;
constexpr double kScoreWidth = 726;
constexpr double kScoreHeight = kFinalTop + kFinalHeight + 6;

// The layouts of these windows are our own, in pixels of the full-size table; at the
// reduced size they take the layout's scale, text included, as the table does.
double Scaled(double v) {
  return v * double{g_scaleX};
}

void Place(plat::Control& c, double left, double top, double width, double height) {
  c.Move(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}

// The art stretched over its window, as Borderless paints it; nullopt when drawn as it is.
std::optional<std::pair<int, int>> StretchedSize(const plat::Picture& background, double width,
                                                 double height) {
  if (background->Width() == Scaled(width) && background->Height() == Scaled(height))
    return std::nullopt;
  return std::make_pair(static_cast<int>(std::lround(Scaled(width))),
                        static_cast<int>(std::lround(Scaled(height))));
}

void Borderless(plat::Form& form, const std::string& caption, const char* picture, double width,
                double height) {
  form.SetCaption(caption);
  form.SetBorderStyle(0);
  form.SetScaleMode(plat::ScaleMode::Pixels);
  form.SetBackColor(kPanel);
  form.Move(0, 0, Scaled(width) * plat::kTwipsPerPixel, Scaled(height) * plat::kTwipsPerPixel);
  plat::Picture background = plat::Plat().NamedPicture(picture);
  if (!background) return;
  // The art is drawn for one size of its window; a window of another size (a reduced
  // table, a taller sheet) has it stretched over its whole area.
  if (!StretchedSize(background, width, height)) {
    form.SetPicture(std::move(background));
  } else {
    form.PaintPicture(background, 0, 0, Scaled(width), Scaled(height), 0, 0, background->Width(),
                      background->Height());
  }
}

void CloseButton(plat::Image& image, double formWidth) {
  image.SetStretch(true);
  Place(image, formWidth - 32, 4, 26, 20);
  image.SetMousePointer(plat::kPointerCustom);
  if (plat::Picture close = plat::Plat().NamedPicture("close0")) image.SetPicture(std::move(close));
}

void ScaleFont(plat::TextControl& c, double points) {
  plat::Font font = c.GetFont();
  font.size = Scaled(points);
  c.SetFont(font);
}

void SheetList(plat::ListBox& list) {
  list.SetBackColor(kPanel);
  list.SetForeColor(0);
  ScaleFont(list, kListFontSize);
}

void NameLabel(plat::Label& label, double points = 10.5) {
  label.SetForeColor(kRed);
  label.SetFontSize(Scaled(points));
  label.SetFontBold(true);
  label.SetAlignment(2);
}

void TextLabel(plat::Label& label, plat::Colour colour) {
  label.SetForeColor(colour);
  label.SetFontSize(Scaled(9));
}

// A step of aligning the lists that fails (a list shorter than the line) is skipped.
void TakeLine(plat::ListBox& list, const plat::ListBox& from) {
  SkipOnFailure([&] { list.SetListIndex(from.ListIndex()); });
}

}  // namespace

void QueueScoreSheetAhead() {
  // Stretched in the sheet's first repaint, the background took longer than a frame, in
  // Qt's pool threads.
  const plat::Picture background = plat::Plat().NamedPicture("score");
  if (!background) return;
  if (const auto size = StretchedSize(background, kScoreWidth, kScoreHeight))
    QueueStretchedAhead("score", size->first, size->second);
}

// ---------------------------------------------------------------- Score

Score::Score()
    : plat::Form("Score"),
      State(AddArray<plat::ListBox>("State")),
      ID(AddArray<plat::Label>("ID")),
      Tou(AddArray<plat::Image>("Tou")),
      Image1(Add<plat::Image>("Image1")) {
  Borderless(*this, "战绩板", "score", kScoreWidth, kScoreHeight);
  CloseButton(Image1, kScoreWidth);
  SheetList(State(0));
  NameLabel(ID(0));
  Tou(0).SetStretch(true);
  for (int i = 0; i <= 7; ++i) {
    if (i > 0) State.Load(i);
    const double left = 14 + kSheetStep * (i % 4);
    if (i < 4) {
      Place(State(i), left, kSheetTop, kSheetWidth, kSheetHeight);
    } else {
      Place(State(i), left, kFinalTop, kSheetWidth, kFinalHeight);
    }
    State(i).SetVisible(true);
    State(i).OnScroll = [this, i] { State_Scroll(static_cast<Integer>(i)); };
  }
  for (int i = 0; i <= 3; ++i) {
    if (i > 0) {
      ID.Load(i);
      Tou.Load(i);
    }
    const double left = 14 + kSheetStep * i;
    Place(Tou(i), left, kAvatarTop, kAvatarSize, kAvatarSize);
    Place(ID(i), left + 50, kAvatarTop + (kAvatarSize - 18) / 2, kSheetWidth - 50, 18);
    ID(i).SetCaption("玩家" + std::to_string(i));
    Tou(i).SetVisible(true);
    ID(i).SetVisible(true);
  }

  OnLoad = [this] { Form_Load(); };
  OnMouseDown = [this](int button, int shift, double x, double y) {
    Form_MouseDown(static_cast<Integer>(button), static_cast<Integer>(shift),
                   static_cast<Single>(x), static_cast<Single>(y));
  };
  Image1.OnClick = [this] { Image1_Click(); };
  State.OnClick = [this](int index) { State_Click(static_cast<Integer>(index)); };
}

void Score::Form_Load() {
  SetOpacity(kAlpha);
  CentreOnMainForm(*this);
}

void Score::Form_MouseDown(Integer, Integer, Single, Single) {
  StartSystemMove();
}

void Score::Image1_Click() {
  Hide();
}

void Score::State_Click(Integer Index) {
  // Setting a list's line raises its own click, which aligns the others again; that ends at
  // once, because a line set to what it already is raises nothing. The top lines go first,
  // so that those nested clicks pass on the top line this click set, not an old one.
  const auto others = [&](const std::function<void(plat::ListBox&)>& step) {
    for (int i = 0; i <= 3 || i < Index; ++i) {
      if (i != Index) SkipOnFailure([&] { step(State(i)); });
    }
  };
  const int top = State(Index).TopIndex();
  others([&](plat::ListBox& list) { list.SetTopIndex(top); });
  const int line = State(Index).ListIndex();
  others([&](plat::ListBox& list) { list.SetListIndex(line); });
}

void Score::State_Scroll(Integer Index) {
  State_Click(Index);
}

// ---------------------------------------------------------------- Hero

Hero::Hero()
    : plat::Form("Hero"),
      Num(Add<plat::ListBox>("Num")),
      Grade(AddArray<plat::ListBox>("Grade")),
      sumScore(AddArray<plat::Label>("sumScore")),
      ID(AddArray<plat::Label>("ID")),
      Tou(AddArray<plat::Image>("Tou")),
      Label1(Add<plat::Label>("Label1")),
      Label2(Add<plat::Label>("Label2")),
      Image1(Add<plat::Image>("Image1")) {
  constexpr double kWidth = 520;
  constexpr double kColumn = 102;
  Borderless(*this, "英雄榜", "record", kWidth, 380);
  CloseButton(Image1, kWidth);
  SheetList(Num);
  Place(Num, 12, 100, 84, 220);
  SheetList(Grade(0));
  NameLabel(ID(0), 9);
  Tou(0).SetStretch(true);
  TextLabel(sumScore(0), kText);
  sumScore(0).SetAlignment(1);
  for (int i = 0; i <= 3; ++i) {
    if (i > 0) {
      Grade.Load(i);
      sumScore.Load(i);
      ID.Load(i);
      Tou.Load(i);
    }
    const double left = 100 + kColumn * i;
    Place(Tou(i), left + 29, 32, 40, 40);
    Place(ID(i), left, 76, kColumn - 4, 18);
    ID(i).SetCaption("玩家" + std::to_string(i));
    Place(Grade(i), left, 100, kColumn - 4, 220);
    Place(sumScore(i), left, 328, kColumn - 20, 18);
    for (plat::Control* c :
         {static_cast<plat::Control*>(&Grade(i)), static_cast<plat::Control*>(&sumScore(i)),
          static_cast<plat::Control*>(&ID(i)), static_cast<plat::Control*>(&Tou(i))})
      c->SetVisible(true);
  }
  Place(Label2, 12, 328, 84, 18);
  Label2.SetCaption("输赢总分：");
  TextLabel(Label2, kText);
  Place(Label1, 12, 352, 240, 18);
  Label1.SetCaption("点击查看明细");
  TextLabel(Label1, plat::RgbColour(0x80, 0x40, 0x10));

  OnLoad = [this] { Form_Load(); };
  OnMouseDown = [this](int button, int shift, double x, double y) {
    Form_MouseDown(static_cast<Integer>(button), static_cast<Integer>(shift),
                   static_cast<Single>(x), static_cast<Single>(y));
  };
  ID.OnMouseDown = [this](int index, int button, int shift, double x, double y) {
    ID_MouseDown(static_cast<Integer>(index), static_cast<Integer>(button),
                 static_cast<Integer>(shift), static_cast<Single>(x), static_cast<Single>(y));
  };
  Tou.OnMouseDown = [this](int index, int button, int shift, double x, double y) {
    Tou_MouseDown(static_cast<Integer>(index), static_cast<Integer>(button),
                  static_cast<Integer>(shift), static_cast<Single>(x), static_cast<Single>(y));
  };
  Label1.OnMouseDown = [this](int button, int shift, double x, double y) {
    Label1_MouseDown(static_cast<Integer>(button), static_cast<Integer>(shift),
                     static_cast<Single>(x), static_cast<Single>(y));
  };
  Image1.OnClick = [this] { Image1_Click(); };
  Grade.OnDblClick = [this](int index) { Grade_DblClick(static_cast<Integer>(index)); };
  Num.OnDblClick = [this] { Num_DblClick(); };
  Grade.OnMouseDown = [this](int index, int button, int shift, double x, double y) {
    Grade_MouseDown(static_cast<Integer>(index), static_cast<Integer>(button),
                    static_cast<Integer>(shift), static_cast<Single>(x), static_cast<Single>(y));
  };
  Num.OnMouseDown = [this](int button, int shift, double x, double y) {
    Num_MouseDown(static_cast<Integer>(button), static_cast<Integer>(shift), static_cast<Single>(x),
                  static_cast<Single>(y));
  };
}

void Hero::Form_Load() {
  SetOpacity(kAlpha);
  SetWindowState(0);
  CentreOnMainForm(*this);
  for (int i = 0; i <= 3; ++i) {
    plat::ListBox& grade = Grade(i);
    if (grade.ListCount() > 0) grade.SetTopIndex(grade.ListCount() - 1);
  }
}

void Hero::Form_MouseDown(Integer, Integer, Single, Single) {
  StartSystemMove();
}

void Hero::ID_MouseDown(Integer, Integer, Integer, Single, Single) {
  StartSystemMove();
}

void Hero::Label1_MouseDown(Integer, Integer, Single, Single) {
  StartSystemMove();
}

void Hero::Tou_MouseDown(Integer, Integer, Integer, Single, Single) {
  StartSystemMove();
}

void Hero::Image1_Click() {
  Hide();
}

void Hero::LoadHandOf(const plat::ListBox& list) {
  LoadJuInfo(ToInteger(list.ListIndex() + 1));
  Score& score = plat::TheForm<Score>();
  score.Show();
  score.Activate();
  // Mended: the board stayed in front of the sheet it had just filled when the toolbar had
  // kept it on top; it now goes behind the sheet, losing that standing.
  SendToBack();
}

void Hero::Grade_DblClick(Integer Index) {
  LoadHandOf(Grade(Index));
}

void Hero::Num_DblClick() {
  LoadHandOf(Num);
}

void Hero::Grade_MouseDown(Integer Index, Integer, Integer, Single, Single) {
  for (int i = 0; i <= 3; ++i) {
    if (i != Index) TakeLine(Grade(i), Grade(Index));
  }
  TakeLine(Num, Grade(Index));
}

void Hero::Num_MouseDown(Integer, Integer, Single, Single) {
  for (int i = 0; i <= 3; ++i)
    TakeLine(Grade(i), Num);
}

// ---------------------------------------------------------------- Information

Information::Information() : plat::Form("Information"), Inf(AddArray<plat::Label>("Inf")) {
  Borderless(*this, "玩家信息", "card", 240, 290);
  // The card comes up under a moving pointer: it must not take the keyboard from the chat
  // box the player is typing in.
  SetFloating(true);
  static constexpr std::array<const char*, 9> kCaptions = {"玩家昵称", "性    别", "所 在 地",
                                                           "积    分", "信 用 度", "登录次数",
                                                           "掉线次数", "胜场次数", "败场次数"};
  Inf(0).SetForeColor(kText);
  for (int k = 0; k < 9; ++k) {
    plat::Label& caption = Add<plat::Label>("Label" + std::to_string(k + 1));
    Place(caption, 14, 40 + 27 * k, 78, 20);
    caption.SetCaption(kCaptions.at(static_cast<std::size_t>(k)));
    TextLabel(caption, plat::RgbColour(0x80, 0x40, 0x10));
    caption.SetFontBold(true);
    Labels.at(static_cast<std::size_t>(k)) = &caption;
    if (k > 0) Inf.Load(k);
    Place(Inf(k), 96, 37 + 27 * k, 132, 24);
    Inf(k).SetVisible(true);
  }
  OnLoad = [this] { Form_Load(); };
}

void Information::Form_Load() {
  SetOpacity(kAlpha);
  for (int k = 0; k <= 8; ++k) {
    Inf(k).SetFontSize(Scaled(12));
    // A long value is cut at the card's edge rather than wrapped over the next row.
    Inf(k).SetWordWrap(false);
    Inf(k).SetAutoSize(false);
  }
}
