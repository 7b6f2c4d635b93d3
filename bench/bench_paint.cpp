// The cost of repainting a full table: 146 tiles scaled to the table's size and 40 labels,
// painted the way the window paints them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_render.h"

namespace {

constexpr double kTw = plat::kTwipsPerPixel;
constexpr int kTiles = 146;
constexpr int kLabels = 40;
constexpr int kFaces = 34;

// A tile face: 51x72 pixels with a border and a coloured mark, like the real ones.
QImage Face(int n) {
  QImage img(51, 72, QImage::Format_ARGB32);
  img.fill(QColor(250, 248, 235));
  QPainter p(&img);
  p.setPen(QColor(120, 110, 90));
  p.drawRect(0, 0, 50, 71);
  p.fillRect(10, 12, 31, 46, QColor::fromHsv((n * 37) % 360, 200, 180));
  return img;
}

class TableForm : public plat::Form {
 public:
  TableForm() : plat::Form("TableForm") {
    Move(0, 0, 1024 * kTw, 768 * kTw);
    SetBackColor(plat::RgbColour(0, 0x50, 0x28));
    // The table shows tiles at 0.78125 of their size, at positions in twips that fall
    // between pixels.
    const double w = 51 * 0.78125 * kTw;
    const double h = 72 * 0.78125 * kTw;
    for (int i = 0; i < kTiles; ++i) {
      auto& tile = Add<plat::Image>("Tile" + std::to_string(i));
      tile.SetStretch(true);
      tile.SetPicture(plat::Plat().ResourcePicture(100 + i % kFaces, "GIF"));
      tile.Move(20 * kTw + (i % 24) * w, 20 * kTw + (i / 24) * (h + 10 * kTw), w, h);
    }
    for (int i = 0; i < kLabels; ++i) {
      auto& label = Add<plat::Label>("Name" + std::to_string(i));
      label.SetCaption(i % 2 ? "东风 玩家" + std::to_string(i) : "积分 12345");
      label.SetForeColor(plat::RgbColour(255, 255, 0));
      label.Move(20 * kTw + (i % 8) * 120 * kTw, 560 * kTw + (i / 8) * 30 * kTw, 110 * kTw,
                 20 * kTw);
    }
  }
};

void BM_RepaintWholeTable(benchmark::State& state) {
  const TableForm& form = plat::TheForm<TableForm>();
  QImage target;
  plat::RenderForm(form, target);  // the first paint makes the scaled copies
  for (auto _ : state) {
    plat::RenderForm(form, target);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.SetItemsProcessed(state.iterations() * (kTiles + kLabels));
}
BENCHMARK(BM_RepaintWholeTable)->Unit(benchmark::kMicrosecond);

// What a tile that moves costs: only its area is repainted.
void BM_RepaintOneTileArea(benchmark::State& state) {
  const TableForm& form = plat::TheForm<TableForm>();
  QImage target;
  plat::RenderForm(form, target);
  const QRect area(60, 20, 42, 58);
  for (auto _ : state) {
    QPainter painter(&target);
    painter.setClipRect(area);
    plat::PaintForm(form, painter, area);
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_RepaintOneTileArea)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  plat::QtPlatform platform({});
  plat::InstallPlatform(&platform);
  for (int i = 0; i < kFaces; ++i)
    platform.AddPicture("GIF/" + std::to_string(100 + i), Face(i));

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  plat::FormRegistry::Instance().Clear();
  plat::InstallPlatform(nullptr);
  return 0;
}
