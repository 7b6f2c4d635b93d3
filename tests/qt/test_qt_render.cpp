// What a form looks like on the screen: pictures, drawings, labels, picture boxes and the
// native widgets, the fonts behind the labels, and which areas get repainted.
#include <QDir>
#include <QFontInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_render.h"
#include "platform/system.h"
#include "qt_fixture.h"

namespace {

constexpr plat::Colour kGreen = plat::RgbColour(0x00, 0x50, 0x28);
constexpr plat::Colour kYellow = plat::RgbColour(0xFF, 0xFF, 0x00);
constexpr plat::Colour kBlue = plat::RgbColour(0x20, 0x40, 0xC0);
constexpr plat::Colour kPink = plat::RgbColour(0xFF, 0xC8, 0xC8);
constexpr plat::Colour kSky = plat::RgbColour(0xC8, 0xDC, 0xFF);
constexpr double kTw = plat::kTwipsPerPixel;

QImage Solid(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// Left half magenta, right half cyan: shows which part a drawing took.
QImage Halves() {
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  QPainter(&img).fillRect(10, 0, 10, 10, Qt::cyan);
  return img;
}

// The table's layout in miniature; the form works in twips, the picture box in pixels.
class Table : public plat::Form {
 public:
  Table() : plat::Form("Table") {
    Move(0, 0, 320 * kTw, 240 * kTw);
    SetBackColor(kGreen);
    tile = &Add<plat::Image>("Tile");
    tile->SetStretch(true);
    tile->SetPicture(plat::Plat().ResourcePicture(201, "GIF"));
    tile->Move(15 * kTw, 15 * kTw, 60 * kTw, 40 * kTw);

    box = &Add<plat::PictureBox>("Box");
    box->Move(100 * kTw, 10 * kTw, 80 * kTw, 60 * kTw);
    box->SetScaleMode(plat::ScaleMode::Pixels);
    box->SetBackColor(kBlue);
    inner = &Add<plat::Image>("Inner", box);
    inner->SetPicture(plat::Plat().NamedPicture("yellow"));
    inner->Move(60, 30);  // reaches past the box's right edge

    PaintPicture(plat::Plat().NamedPicture("halves"), 200 * kTw, 100 * kTw, 40 * kTw, 20 * kTw,
                 10 * kTw, 0, 10 * kTw, 10 * kTw);

    welcome = &Add<plat::Label>("Welcome");
    welcome->SetCaption("欢迎进入麻将");
    welcome->SetForeColor(kYellow);
    welcome->SetFontSize(14);
    welcome->Move(20 * kTw, 140 * kTw, 200 * kTw, 30 * kTw);

    list = &Add<plat::ListBox>("Rooms");
    list->Move(20 * kTw, 175 * kTw, 120 * kTw, 60 * kTw);
    list->SetBackColor(kPink);
    list->AddItem("东风");
    list->AddItem("南风");

    chat = &Add<plat::TextBox>("Chat");
    chat->Move(160 * kTw, 190 * kTw, 120 * kTw, 24 * kTw);
    chat->SetBackColor(kSky);
    chat->SetText("abc");
  }
  plat::Image* tile;
  plat::PictureBox* box;
  plat::Image* inner;
  plat::Label* welcome;
  plat::ListBox* list;
  plat::TextBox* chat;
};

class RenderTest : public QtTest {
 protected:
  void SetUp() override {
    QtTest::SetUp();
    P().AddPicture("GIF/201", Solid(10, 10, Qt::red));
    P().AddPicture("window/yellow", Solid(40, 40, Qt::yellow));
    P().AddPicture("window/halves", Halves());
  }
};

QColor Rgb(plat::Colour c) {
  return plat::ToQColor(c);
}

TEST_F(RenderTest, FormShowsItsControlsClippedToTheirContainers) {
  Table& t = plat::TheForm<Table>();
  t.Show();
  P().Pump(20);
  const QImage shot = WindowOf(t)->grab().toImage();
  const QString dir = QString::fromStdString(plat::ExecutableFolder()) + "/screens";
  QDir().mkpath(dir);
  shot.save(dir + "/platform_form.png");
  ASSERT_EQ(shot.size(), QSize(320, 240));

  const QRect list = plat::SnapRect(t.list->AbsoluteRectPx());
  const QRect chat = plat::SnapRect(t.chat->AbsoluteRectPx());
  struct Case {
    const char* what;
    QPoint at;
    QColor colour;
  } cases[] = {
      {"stretched picture fills its rectangle", {45, 35}, Qt::red},
      {"stretched picture reaches its far corner", {73, 53}, Qt::red},
      {"picture box background", {140, 25}, Rgb(kBlue)},
      {"image inside the picture box", {170, 55}, Qt::yellow},
      {"image cut at the picture box's edge", {185, 55}, Rgb(kGreen)},
      {"drawing took the source's right half", {220, 110}, Qt::cyan},
      {"form background", {5, 5}, Rgb(kGreen)},
      {"form background below the drawing", {220, 125}, Rgb(kGreen)},
      {"list box below its items", {list.center().x(), list.bottom() - 4}, Rgb(kPink)},
      {"text box after its text", {chat.right() - 6, chat.center().y()}, Rgb(kSky)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shot.pixelColor(c.at).rgb(), c.colour.rgb()) << c.what;
  }

  // The label's text is drawn in its colour on the form's background.
  const QRect label = plat::SnapRect(t.welcome->AbsoluteRectPx());
  int textPixels = 0;
  for (int y = label.top(); y <= label.bottom(); ++y) {
    for (int x = label.left(); x <= label.right(); ++x) {
      if (shot.pixelColor(x, y).rgb() == Rgb(kYellow).rgb()) ++textPixels;
    }
  }
  EXPECT_GT(textPixels, 50);
  EXPECT_EQ(shot.pixelColor(label.right() - 2, label.bottom() - 2).rgb(), Rgb(kGreen).rgb());
}

// The window frame stretches pieces of its skin on every repaint: each piece is scaled once
// for each size it is drawn at, and one drawn at its own size is not scaled at all.
TEST_F(RenderTest, AStretchedPieceIsScaledOncePerSize) {
  Table& t = plat::TheForm<Table>();
  const plat::Picture halves = P().NamedPicture("halves");
  const plat::QtPictureData* pic = plat::QtPicture(halves);
  ASSERT_NE(pic, nullptr);
  QImage img;
  plat::RenderForm(t, img);
  plat::RenderForm(t, img);
  EXPECT_EQ(pic->ScaledCopies(), 1);
  // The right half alone, to the drawing's edges: nothing of its left neighbour bleeds in.
  for (const QPoint at : {QPoint(200, 100), QPoint(239, 119), QPoint(200, 119)})
    EXPECT_EQ(img.pixelColor(at).rgb(), QColor(Qt::cyan).rgb()) << at.x() << "," << at.y();

  t.PaintPicture(halves, 0, 100 * kTw, 20 * kTw, 30 * kTw, 10 * kTw, 0, 10 * kTw, 10 * kTw);
  t.PaintPicture(halves, 40 * kTw, 100 * kTw, 10 * kTw, 10 * kTw, 0, 0, 10 * kTw, 10 * kTw);
  plat::RenderForm(t, img);
  plat::RenderForm(t, img);
  EXPECT_EQ(pic->ScaledCopies(), 2);
  EXPECT_EQ(img.pixelColor(19, 129).rgb(), QColor(Qt::cyan).rgb());
  EXPECT_EQ(img.pixelColor(45, 105).rgb(), QColor(Qt::magenta).rgb());
}

// A window's background stretched ahead, in an idle moment, is the copy its repaint draws:
// the repaint scales nothing.
TEST_F(RenderTest, AWholePictureStretchedAheadIsTheCopyPaintingItDraws) {
  Table& t = plat::TheForm<Table>();
  const plat::Picture halves = P().NamedPicture("halves");
  const plat::QtPictureData* pic = plat::QtPicture(halves);
  ASSERT_NE(pic, nullptr);
  EXPECT_TRUE(P().StretchAhead(halves, 40, 30));
  EXPECT_FALSE(P().StretchAhead(halves, 40, 30)) << "made twice";
  t.PaintPicture(halves, 0, 100 * kTw, 40 * kTw, 30 * kTw, 0, 0, 20 * kTw, 10 * kTw);
  QImage img;
  plat::RenderForm(t, img);
  EXPECT_EQ(pic->ScaledCopies(), 2) << "the piece of the form's design and the whole picture";
  EXPECT_EQ(img.pixelColor(2, 102).rgb(), QColor(Qt::magenta).rgb());
  EXPECT_EQ(img.pixelColor(37, 127).rgb(), QColor(Qt::cyan).rgb());
}

// A label's line of text is laid out once and drawn again from that: it looks as
// QPainter::drawText draws it, aligned in the label, cut at its edges, and changes with
// its caption.
TEST_F(RenderTest, ALabelsLineLooksAsDrawTextDrawsIt) {
  Table& t = plat::TheForm<Table>();
  plat::Label& label = *t.welcome;
  const struct {
    const char* caption;
    int alignment;
    double width;  // pixels
  } cases[] = {
      {"欢迎进入麻将", 0, 200}, {"欢迎进入麻将", 1, 200}, {"欢迎进入麻将", 2, 200},
      {"12 ", 1, 60},           {"13 ", 2, 61},           {"欢迎进入麻将欢迎进入麻将", 2, 90},
  };
  for (const auto& c : cases) {
    label.SetAlignment(c.alignment);
    label.SetCaption("");
    label.Move(20 * kTw, 140 * kTw, c.width * kTw, 30 * kTw);
    QImage expected;
    plat::RenderForm(t, expected);
    {
      QPainter p(&expected);
      p.setRenderHint(QPainter::TextAntialiasing);
      p.setFont(plat::DesignFont(label.GetFont()));
      p.setPen(Rgb(kYellow));
      const int flags[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
      p.drawText(plat::SnapRect(label.AbsoluteRectPx()), flags[c.alignment] | Qt::AlignTop,
                 QString::fromUtf8(c.caption));
    }
    label.SetCaption(c.caption);
    for (int pass = 0; pass < 2; ++pass) {
      QImage shot;
      plat::RenderForm(t, shot);
      EXPECT_EQ(shot, expected) << c.caption << " aligned " << c.alignment << ", pass " << pass;
    }
  }
}

TEST_F(RenderTest, HiddenControlsAreNotPainted) {
  Table& t = plat::TheForm<Table>();
  t.tile->SetVisible(false);
  t.box->SetVisible(false);
  QImage img;
  plat::RenderForm(t, img);
  EXPECT_EQ(img.pixelColor(45, 35).rgb(), Rgb(kGreen).rgb());
  EXPECT_EQ(img.pixelColor(170, 55).rgb(), Rgb(kGreen).rgb()) << "a hidden box hides its children";
}

// Records the areas the window repaints.
class PaintSpy : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) areas.push_back(static_cast<QPaintEvent*>(e)->rect());
    return false;
  }
  std::vector<QRect> areas;
};

TEST_F(RenderTest, OnlyChangedAreasAreRepaintedAndAnIdleFormNotAtAll) {
  Table& t = plat::TheForm<Table>();
  t.Show();
  P().Pump(30);
  PaintSpy spy;
  WindowOf(t)->installEventFilter(&spy);

  P().Pump(60);
  EXPECT_TRUE(spy.areas.empty()) << "an idle form repaints nothing";

  const QRect before = plat::SnapRect(t.tile->AbsoluteRectPx());
  t.tile->SetLeft(t.tile->Left() + 7 * kTw);
  const QRect after = plat::SnapRect(t.tile->AbsoluteRectPx());
  P().Pump(30);
  ASSERT_FALSE(spy.areas.empty());
  for (const QRect& r : spy.areas) {
    EXPECT_TRUE(before.united(after).adjusted(-1, -1, 1, 1).contains(r))
        << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
  }
}

// The table sets every tile of a row, and brings its clock to the front, whether they
// changed or not: what is set as it was repaints nothing.
TEST_F(RenderTest, PropertiesSetAsTheyWereRepaintNothing) {
  Table& t = plat::TheForm<Table>();
  t.Show();
  P().Pump(30);
  PaintSpy spy;
  WindowOf(t)->installEventFilter(&spy);
  const struct {
    const char* what;
    std::function<void()> set;
  } unchanged[] = {
      {"picture", [&] { t.tile->SetPicture(t.tile->GetPicture()); }},
      {"fore colour", [&] { t.welcome->SetForeColor(t.welcome->ForeColor()); }},
      {"font", [&] { t.welcome->SetFontSize(t.welcome->GetFont().size); }},
      {"alignment", [&] { t.welcome->SetAlignment(t.welcome->Alignment()); }},
      {"box colour", [&] { t.box->SetBackColor(t.box->BackColor()); }},
      {"front", [&] { t.welcome->ZOrder(0); }},
  };
  for (const auto& c : unchanged) {
    c.set();
    P().Pump(30);
    EXPECT_TRUE(spy.areas.empty()) << c.what;
    spy.areas.clear();
  }
  // Behind the tile, then in front again: both repaint.
  t.welcome->ZOrder(1);
  P().Pump(30);
  EXPECT_FALSE(spy.areas.empty());
  spy.areas.clear();
  t.welcome->ZOrder(0);
  P().Pump(30);
  EXPECT_FALSE(spy.areas.empty());
}

// The areas one turn of the loop invalidates are merged where they overlap or lie close:
// a row of overlapping tiles is one rectangle to repaint, tiles far apart stay apart.
TEST(GatherArea, OverlappingOrCloseAreasMergeAndDistantOnesStayApart) {
  const struct Case {
    const char* what;
    std::vector<QRect> areas;
    std::vector<QRect> gathered;
  } cases[] = {
      {"the same area again", {{10, 10, 20, 20}, {10, 10, 20, 20}}, {{10, 10, 20, 20}}},
      {"a side row's tiles, each overlapping the last",
       {{900, 280, 35, 66}, {905, 297, 35, 67}, {910, 315, 35, 66}, {915, 332, 35, 67}},
       {{900, 280, 50, 119}}},
      {"neighbours in a row", {{100, 600, 48, 78}, {148, 600, 48, 78}}, {{100, 600, 96, 78}}},
      {"far apart", {{0, 0, 20, 20}, {500, 500, 20, 20}}, {{0, 0, 20, 20}, {500, 500, 20, 20}}},
      {"a merge that reaches a third",
       {{0, 0, 10, 10}, {20, 0, 10, 10}, {10, 0, 10, 10}},
       {{0, 0, 30, 10}}},
      {"an empty area", {{0, 0, 0, 10}}, {}},
  };
  for (const Case& c : cases) {
    std::vector<QRect> gathered;
    for (const QRect& r : c.areas)
      plat::GatherArea(gathered, r);
    EXPECT_EQ(gathered, c.gathered) << c.what;
  }
}

// Many controls changed in one turn: one repaint, of the merged areas, and the window then
// shows every change, as a full render of the model does.
TEST_F(RenderTest, ChangesGatheredInOneTurnAreAllRepainted) {
  Table& t = plat::TheForm<Table>();
  // A row of tiles, each overlapping the one before, as a side seat's row stands.
  std::vector<plat::Image*> row;
  for (int i = 0; i < 6; ++i) {
    plat::Image& tile = t.Add<plat::Image>("Row" + std::to_string(i));
    tile.SetStretch(true);
    tile.SetPicture(plat::Plat().ResourcePicture(201, "GIF"));
    tile.Move((250 + 5 * i) * kTw, (20 + 17 * i) * kTw, 35 * kTw, 66 * kTw);
    row.push_back(&tile);
  }
  t.Show();
  P().Pump(30);
  PaintSpy spy;
  WindowOf(t)->installEventFilter(&spy);
  std::vector<int> rects;
  struct RectCount : QObject {
    std::vector<int>* out;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint)
        out->push_back(static_cast<QPaintEvent*>(e)->region().rectCount());
      return false;
    }
  } counter;
  counter.out = &rects;
  WindowOf(t)->installEventFilter(&counter);

  for (plat::Image* tile : row)
    tile->SetPicture(plat::Plat().NamedPicture("yellow"));
  P().Pump(30);
  ASSERT_EQ(spy.areas.size(), 1u) << "one repaint for the turn";
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], 1) << "the row is one rectangle, not a band a tile";

  spy.areas.clear();
  for (plat::Image* tile : row)
    tile->SetTop(tile->Top() + 3 * kTw);
  t.welcome->SetCaption("东南西北");
  t.box->SetBackColor(kPink);
  t.tile->SetLeft(t.tile->Left() + 7 * kTw);
  t.inner->SetVisible(false);
  P().Pump(30);
  EXPECT_EQ(spy.areas.size(), 1u) << "one repaint for the turn";
  QImage model;
  plat::RenderForm(t, model);
  QWidget* window = WindowOf(t);
  const QImage shown =
      window->screen()->grabWindow(window->winId()).toImage().convertToFormat(model.format());
  ASSERT_EQ(shown.size(), model.size());
  // Native widgets (the list, the text box) are drawn by themselves, not by the model.
  const QRect natives[] = {plat::SnapRect(t.list->AbsoluteRectPx()),
                           plat::SnapRect(t.chat->AbsoluteRectPx())};
  int differing = 0;
  for (int y = 0; y < model.height(); ++y) {
    for (int x = 0; x < model.width(); ++x) {
      if (natives[0].contains(x, y) || natives[1].contains(x, y)) continue;
      if (shown.pixel(x, y) != model.pixel(x, y)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "pixels the repaint left as they were";
}

TEST_F(RenderTest, ABlockingWaitPaintsWhatChangedFirst) {
  Table& t = plat::TheForm<Table>();
  t.Show();
  P().Pump(30);
  PaintSpy spy;
  WindowOf(t)->installEventFilter(&spy);
  t.tile->SetLeft(t.tile->Left() + 7 * kTw);
  const QRect after = plat::SnapRect(t.tile->AbsoluteRectPx());
  P().Sleep(10);
  ASSERT_FALSE(spy.areas.empty()) << "the moved tile is shown while the program waits";
  bool covered = false;
  for (const QRect& r : spy.areas)
    covered = covered || r.contains(after.adjusted(1, 1, -1, -1));
  EXPECT_TRUE(covered);
}

TEST_F(QtTest, DesignFontsMapToInstalledFontsAtPixelSizes) {
  struct Case {
    std::string name;
    double pt;
    QString family;
    int px;
  } cases[] = {
      {"宋体", 9, "WenQuanYi Micro Hei", 12},
      {"宋体", 10.5, "WenQuanYi Micro Hei", 14},
      {"WenQuanYi Micro Hei", 12, "WenQuanYi Micro Hei", 16},
  };
  for (const Case& c : cases) {
    const QFont f = plat::DesignFont(c.name, c.pt, false);
    EXPECT_EQ(QFontInfo(f).family(), c.family) << c.name;
    EXPECT_EQ(f.pixelSize(), c.px) << c.name << " " << c.pt;
  }
  // The label sizes follow: Chinese characters are a full em wide, Latin ones narrower.
  const double chinese = P().TextWidthPx("宋体", 9, false, "麻将");
  EXPECT_NEAR(chinese, 24, 2);
  EXPECT_LT(P().TextWidthPx("宋体", 9, false, "ab"), chinese);
  EXPECT_GE(P().TextHeightPx("宋体", 9, false), 12);
}

}  // namespace
