// The cost of stacking a table's controls: loading the tile pictures next to a handful of
// lists, text boxes and web panels, and re-stacking every tile as each hand does. The
// argument is the number of pictures (the table has 146); the larger ones show how the
// cost grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/form.h"
#include "platform/headless/headless_platform.h"

namespace {

constexpr double kTw = plat::kTwipsPerPixel;
constexpr int kWindowed = 10;

// A table of `tiles` pictures in one control array and kWindowed windowed controls, half
// of them made before the pictures and half after, as the main window makes them.
class Layout : public plat::Form {
 public:
  explicit Layout(int tiles) : plat::Form("Layout"), count(tiles) {
    Move(0, 0, 1024 * kTw, 768 * kTw);
    AddWindowed(0, kWindowed / 2);
    this->tiles = &AddArray<plat::Image>("MJ_Image");
    (*this->tiles)(0).SetStretch(true);
    (*this->tiles)(0).Move(0, 0, 40 * kTw, 56 * kTw);
    for (int i = 1; i < count; ++i) {
      this->tiles->Load(i);
      auto& tile = (*this->tiles)(i);
      tile.Move((i % 24) * 40 * kTw, (i / 24) * 60 * kTw);
      tile.SetVisible(true);
      tile.ZOrder(0);
    }
    AddWindowed(kWindowed / 2, kWindowed);
  }

  // What a new hand does to the wall: every tile re-stacked, most to the front, every
  // third one behind the rest.
  void Restack() {
    for (int i = 0; i < count; ++i)
      (*tiles)(i).ZOrder(i % 3 == 0 ? 1 : 0);
  }

  int count;
  plat::ControlArray<plat::Image>* tiles;

 private:
  void AddWindowed(int from, int to) {
    for (int i = from; i < to; ++i) {
      plat::Control& c =
          i % 2 == 0 ? static_cast<plat::Control&>(Add<plat::ListBox>("List" + std::to_string(i)))
                     : Add<plat::TextBox>("Text" + std::to_string(i));
      c.Move(800 * kTw, i * 30 * kTw, 200 * kTw, 25 * kTw);
    }
  }
};

// The headless backend, for as long as one benchmark runs: only the model is measured.
// The backend installed before (the Qt one, which the other benchmarks paint with) comes
// back afterwards.
class Model {
 public:
  Model() : previous_(&plat::Plat()) { plat::InstallPlatform(&platform_); }
  ~Model() { plat::InstallPlatform(previous_); }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

 private:
  plat::Platform* previous_;
  plat::HeadlessPlatform platform_;
};

void BM_LayOutTable(benchmark::State& state) {
  Model model;
  const int tiles = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto form = std::make_unique<Layout>(tiles);
    // The first pointer event after the layout finds the stacking in order.
    benchmark::DoNotOptimize(form->HitTestForm(500, 300));
  }
  state.SetItemsProcessed(state.iterations() * (tiles + kWindowed));
}
BENCHMARK(BM_LayOutTable)->Arg(150)->Arg(600)->Arg(2400)->Unit(benchmark::kMicrosecond);

void BM_RestackTable(benchmark::State& state) {
  Model model;
  const int tiles = static_cast<int>(state.range(0));
  Layout form(tiles);
  for (auto _ : state) {
    form.Restack();
    benchmark::DoNotOptimize(form.HitTestForm(500, 300));
  }
  state.SetItemsProcessed(state.iterations() * tiles);
}
BENCHMARK(BM_RestackTable)->Arg(150)->Arg(600)->Arg(2400)->Unit(benchmark::kMicrosecond);

}  // namespace
