// Review sheets, one per picture family.
#include "contact_sheets.h"

#include <QFont>
#include <QSize>
#include <array>
#include <cstdio>
#include <vector>

#include "painting.h"
#include "pictures.h"
#include "tiles.h"

namespace artgen {
namespace {

// The sheet's fill, green like the table felt, behind every row.
const QColor kSheetBackground(38, 92, 66);

// Lays pictures out in rows under headings, each with its label beneath.
class Sheet {
 public:
  explicit Sheet(int width) : width_(width) {}

  // Break first, so a heading always starts below any pictures. A heading pushed right after an
  // empty row leaves that row in place, and it still adds its own heading height to the sheet.
  void Heading(const QString& text) {
    Break();
    rows_.push_back({text, {}});
  }
  // When no row exists yet, a headless one is opened. Each item already in the row takes
  // max(width, kMinCell) + kGap. The new picture wraps to a fresh, headless row when adding it
  // would pass width_ − 2·kGap. The row must not be empty for this, so a picture wider than the
  // sheet still gets a row to itself.
  void Add(const QImage& img, const QString& label, QSize show = {}) {
    if (rows_.empty()) rows_.push_back({QString(), {}});
    QImage shown =
        show.isValid() ? img.scaled(show, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : img;
    Row& row = rows_.back();
    int used = 0;
    for (const auto& it : row.items)
      used += std::max(it.img.width(), kMinCell) + kGap;
    if (used + shown.width() > width_ - 2 * kGap && !row.items.empty()) {
      rows_.push_back({QString(), {}});
    }
    rows_.back().items.push_back({shown, label});
  }
  // Only opens a row when the last one holds items, so repeated breaks never stack empty rows.
  void Break() {
    if (!rows_.empty() && !rows_.back().items.empty()) rows_.push_back({QString(), {}});
  }

  // Needs two passes: the image height has to be known before drawing, so every RowHeight is
  // summed first. Each item's x then advances by the same max(width, kMinCell) + kGap that Add
  // used to decide wrapping. A label sits in a 12-pixel box 1 below its picture, 4 pixels wider on
  // each side than its cell.
  QImage Render() const {
    int height = kGap;
    for (const auto& row : rows_)
      height += RowHeight(row);
    QImage img(width_, height, QImage::Format_ARGB32);
    img.fill(kSheetBackground);
    QPainter p(&img);
    Prepare(p);
    QFont font(kFontFamily);
    font.setPixelSize(10);
    p.setFont(font);
    int y = kGap;
    for (const auto& row : rows_) {
      int x = kGap;
      if (!row.heading.isEmpty()) {
        QFont big = font;
        big.setPixelSize(15);
        p.setFont(big);
        p.setPen(QColor(255, 240, 200));
        p.drawText(QPointF(x, y + 15), row.heading);
        p.setFont(font);
      }
      int top = y + (row.heading.isEmpty() ? 0 : kHeading);
      for (const auto& it : row.items) {
        p.drawImage(x, top, it.img);
        p.setPen(QColor(230, 240, 230));
        p.drawText(
            QRectF(x - 4, top + it.img.height() + 1, std::max(it.img.width(), kMinCell) + 8, 12),
            Qt::AlignHCenter | Qt::AlignTop, it.label);
        x += std::max(it.img.width(), kMinCell) + kGap;
      }
      y += RowHeight(row);
    }
    return img;
  }

 private:
  static constexpr int kGap = 8;
  static constexpr int kMinCell = 24;
  static constexpr int kHeading = 22;
  struct Item {
    QImage img;
    QString label;
  };
  struct Row {
    QString heading;
    std::vector<Item> items;
  };
  // The tallest picture plus 14 for the label and kGap of spacing, when the row has items, plus
  // kHeading when it has a heading. A headed row of 50-high pictures is 50 + 14 + 8 + 22 = 94. A
  // heading with no items is 22.
  static int RowHeight(const Row& row) {
    int h = 0;
    for (const auto& it : row.items)
      h = std::max(h, it.img.height());
    if (!row.items.empty()) h += 14 + kGap;
    return h + (row.heading.isEmpty() ? 0 : kHeading);
  }

  int width_;
  std::vector<Row> rows_;
};

// Returns a null QImage when the id has no resource entry.
QImage Picture(int id) {
  const svc::PictureSpec* entry = svc::FindResourcePicture(id);
  return entry ? DrawResourcePicture(*entry) : QImage();
}

// The range is inclusive. Ids with no entry are skipped without leaving a gap or a label.
void AddRange(Sheet& s, int first, int last, QSize show = {}) {
  for (int id = first; id <= last; ++id) {
    if (svc::FindResourcePicture(id)) s.Add(Picture(id), QString::number(id), show);
  }
}

// view must be 0 to 4, since it indexes kViewName. Each size gets its own section: four rows of
// nine ids from 201 + 36·view, then nine extras from 501 + 9·view. For view 2 those are 273–308
// and 519–527, shown naturally, at 36x50, at 30x36 and at 23x28.
QImage TileSheet(int view) {
  static const char* kViewName[] = {"own lying (view 0)", "left seat (view 1)", "opposite (view 2)",
                                    "right seat (view 3)", "own standing (view 4)"};
  // The picture's own size, then the sizes the table stretches it to.
  std::vector<QSize> sizes = {QSize(), QSize(36, 50), QSize(30, 36)};
  if (view == 0) sizes.push_back(QSize(45, 60));
  if (view == 1 || view == 3)
    sizes = {QSize(), QSize(48, 35), QSize(38, 27), QSize(36, 50), QSize(30, 36)};
  if (view == 2) sizes.push_back(QSize(23, 28));
  if (view == 4) sizes = {QSize(), QSize(48, 78), QSize(38, 61), QSize(36, 50), QSize(30, 36)};
  Sheet s(1400);
  for (QSize size : sizes) {
    QString title = QString("%1 — %2").arg(
        kViewName[view], size.isValid() ? QString("%1x%2").arg(size.width()).arg(size.height())
                                        : QString("natural"));
    s.Heading(title);
    int base = 201 + 36 * view;
    for (int row = 0; row < 4; ++row) {
      AddRange(s, base + 9 * row, base + 9 * row + 8, size);
      s.Break();
    }
    AddRange(s, 501 + 9 * view, 509 + 9 * view, size);
  }
  // The standing backs at the sizes the hands show them.
  s.Heading("standing backs as the hands show them");
  s.Add(Picture(244), "244", QSize(35, 66));
  s.Add(Picture(280), "280", QSize(36, 50));
  s.Add(Picture(316), "316", QSize(35, 66));
  s.Add(Picture(208), "208", QSize(48, 78));
  return s.Render();
}

// Every tile at twice its size, pixels kept sharp, to judge the drawing itself.
QImage ZoomSheet(int firstView, int lastView) {
  Sheet s(1000);
  for (int view = firstView; view <= lastView; ++view) {
    s.Heading(QString("view %1 at twice its size").arg(view));
    int base = 201 + 36 * view;
    // Starts a new row at every ninth id after the first, so each block of nine matches a
    // TileSheet row.
    for (int id = base; id < base + 36; ++id) {
      if (id > base && (id - base) % 9 == 0) s.Break();
      QImage img = Picture(id);
      s.Add(img.scaled(img.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation),
            QString::number(id));
    }
    s.Break();
    for (int id = 501 + 9 * view; id <= 509 + 9 * view; ++id) {
      QImage img = Picture(id);
      s.Add(img.scaled(img.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation),
            QString::number(id));
    }
  }
  return s.Render();
}

QImage ButtonSheet() {
  Sheet s(1100);
  s.Heading("toolbar 101-120");
  AddRange(s, 101, 120);
  s.Heading("toolbar small 381-398");
  AddRange(s, 381, 398);
  s.Heading("switches 130-137, bank 450-451, actions 550-555, panels 123-125");
  AddRange(s, 130, 137);
  AddRange(s, 450, 451);
  AddRange(s, 550, 555);
  AddRange(s, 123, 125);
  s.Heading("claim buttons 141-159 (normal, offered, pressed)");
  AddRange(s, 141, 159);
  return s.Render();
}

// Each word is drawn on a copy of the bubble, so every composition starts from the bare bubble.
// The offset is a fraction of the bubble's size: 17% across and 24% down.
QImage WordSheet() {
  Sheet s(900);
  s.Heading("claim words 183-190");
  AddRange(s, 183, 190);
  s.Heading("claim words on the claim bubble");
  QImage bubble = DrawWindowPicture(*svc::FindWindowPicture("speak"));
  for (int id = 183; id <= 190; ++id) {
    QImage composed = bubble.copy();
    QPainter p(&composed);
    QImage word = Picture(id);
    p.drawImage(QPointF(0.17 * bubble.width(), 0.24 * bubble.height()), word);
    p.end();
    s.Add(composed, QString::number(id));
  }
  return s.Render();
}

QImage BubbleSheet() {
  Sheet s(1500);
  s.Heading("action bubbles 556-564 (left, opposite, right)");
  AddRange(s, 556, 564);
  for (int seat = 0; seat < 3; ++seat) {
    // Three blocks of ten: 571–580, 581–590 and 591–600.
    s.Heading(QString("wind bubbles %1-%2").arg(571 + 10 * seat).arg(580 + 10 * seat));
    AddRange(s, 571 + 10 * seat, 580 + 10 * seat);
  }
  // The phrase box where the program puts it, at full and reduced scale, over the felt as
  // the window's shape leaves it.
  static constexpr std::array<QPointF, 4> kPhraseAt = {{{260 / 15.0, 180 / 15.0},
                                                        {570 / 15.0, 350 / 15.0},
                                                        {450 / 15.0, 620 / 15.0},
                                                        {270 / 15.0, 470 / 15.0}}};
  for (const double scale : {1.0, 0.78125}) {
    s.Heading(QString("phrase bubbles speakbox0-3 (own, left, opposite, right), phrase box at "
                      "scale %1")
                  .arg(scale));
    for (int seat = 0; seat < 4; ++seat) {
      const QImage bubble =
          DrawWindowPicture(*svc::FindWindowPicture("speakbox" + std::to_string(seat)));
      QImage shown(bubble.size(), QImage::Format_RGB32);
      shown.fill(QColor(26, 110, 70));
      QPainter p(&shown);
      // The top-left pixel is taken as the bubble's key colour. Pixels that match it are left as
      // felt, so only the bubble's shape is painted over the green.
      const QRgb key = bubble.pixel(0, 0);
      for (int y = 0; y < bubble.height(); ++y) {
        for (int x = 0; x + 1 < bubble.width(); ++x) {
          if (bubble.pixel(x, y) != key) p.fillRect(x, y, 1, 1, QColor(bubble.pixel(x, y)));
        }
      }
      // The phrase box's corner is scaled with the sheet's scale, but its 150 × 30 size is not. It
      // is outlined in red, and sample text is wrapped inside it to check the fit.
      const QRectF box(kPhraseAt[static_cast<std::size_t>(seat)] * scale, QSizeF(150, 30));
      p.setPen(QColor(220, 40, 40));
      p.drawRect(box);
      QFont font(kFontFamily);
      font.setPixelSize(12);
      p.setFont(font);
      p.setPen(QColor(0x5A, 0x32, 0x0E));
      p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                 QString::fromUtf8("不好意思，我先走了。别着急，慢慢来。"));
      p.end();
      s.Add(shown, QString("speakbox%1").arg(seat));
    }
  }
  return s.Render();
}

QImage AvatarSheet() {
  Sheet s(1000);
  s.Heading("avatars m1-m10 (191-200)");
  AddRange(s, 191, 200);
  s.Heading("avatars w1-w10 (401-410)");
  AddRange(s, 401, 410);
  s.Heading("at 70x62");
  AddRange(s, 191, 200, QSize(70, 62));
  s.Break();
  AddRange(s, 401, 410, QSize(70, 62));
  return s.Render();
}

QImage DiceSheet() {
  Sheet s(800);
  s.Heading("die faces 161-166, small 601-606");
  AddRange(s, 161, 166);
  AddRange(s, 601, 606);
  s.Heading("rolling 167-176");
  AddRange(s, 167, 176);
  s.Heading("compass 126-129 (small), 565-568");
  AddRange(s, 126, 129);
  AddRange(s, 565, 568);
  return s.Render();
}

// The two table pictures are left out of the first section and shown again at half their width and
// height, so the sheet stays narrow.
QImage WindowSheet() {
  Sheet s(1100);
  s.Heading("window pictures");
  for (const auto& w : svc::WindowPictures()) {
    if (w.name == "table" || w.name == "table_small") continue;
    s.Add(DrawWindowPicture(w), QString::fromStdString(w.name));
  }
  s.Heading("tables (half size)");
  for (const char* name : {"table", "table_small"}) {
    const auto* w = svc::FindWindowPicture(name);
    s.Add(DrawWindowPicture(*w), name, QSize(w->width / 2, w->height / 2));
  }
  return s.Render();
}

// The sample props plug-in's chests, at their size, at the reduced table's, and enlarged.
QImage ChestSheet() {
  Sheet s(480);
  s.Heading("props plug-in chests: 64 and 50");
  for (bool open : {false, true}) {
    const QImage chest = DrawChest(kChestSize, kChestSize, open);
    const QString name = open ? "open" : "closed";
    s.Add(chest, name);
    s.Add(chest, name + " 50", QSize(50, 50));
  }
  s.Heading("drawn at 192");
  for (bool open : {false, true})
    s.Add(DrawChest(3 * kChestSize, 3 * kChestSize, open), open ? "open" : "closed");
  return s.Render();
}

}  // namespace

// Renders every sheet before writing any. Each is saved as dir/name.png. It stops at the first
// file that cannot be written, reporting it on stderr and returning false; sheets already saved
// stay on disk.
bool WriteContactSheets(const std::string& dir) {
  std::vector<std::pair<std::string, QImage>> sheets;
  for (int view = 0; view < svc::kTileViews; ++view) {
    sheets.push_back({"tiles_view" + std::to_string(view), TileSheet(view)});
  }
  sheets.push_back({"tiles_zoom_a", ZoomSheet(0, 1)});
  sheets.push_back({"tiles_zoom_b", ZoomSheet(2, 4)});
  sheets.push_back({"buttons", ButtonSheet()});
  sheets.push_back({"words", WordSheet()});
  sheets.push_back({"bubbles", BubbleSheet()});
  sheets.push_back({"avatars", AvatarSheet()});
  sheets.push_back({"dice_compass", DiceSheet()});
  sheets.push_back({"windows", WindowSheet()});
  sheets.push_back({"chests", ChestSheet()});
  for (const auto& [name, img] : sheets) {
    std::string path = dir + "/" + name + ".png";
    if (!img.save(QString::fromStdString(path), "PNG")) {
      std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace artgen
