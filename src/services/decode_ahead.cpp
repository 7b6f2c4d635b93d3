// The queue of pictures decoded ahead.
#include "services/decode_ahead.h"

#include <deque>
#include <set>
#include <string>

#include "platform/platform.h"
#include "services/pictures.h"
#include "services/tile_sizes.h"

namespace {

// A picture is decoded in about a third of a millisecond, the score sheet's in a few: a few
// a step keep every tick short, and the queue is through in two or three seconds of a quiet
// table. Pictures decoded already (start-up's) are passed over without counting.
constexpr int kDecodesPerStep = 8;

constexpr int kPaiViews = 5;
constexpr int kPaiPerView = 36;
constexpr int kBonusBase = 180;
constexpr int kStandingBack = 7;
constexpr int kLyingBack = 8;
// The own hand's view while it is played; views 0 to 3 are the seats' faces laid open.
constexpr int kOwnHandView = 4;

struct Waiting {
  long id;           // a resource picture, or 0 for a window picture
  std::string name;  // the window picture's name
  int width = 0;     // stretched to this size, when not 0
  int height = 0;
};

std::deque<Waiting> queue;
bool queued = false;
std::set<std::string> stretchesQueued;
bool tileCopiesQueued = false;

template <typename Table>
void QueueTable(const Table& table) {
  for (long i = Table::kLower; i <= Table::kUpper; ++i) {
    if (const long id = GifId(table(i)); id != 0) queue.push_back({id, {}});
  }
}

void QueueNamed(std::initializer_list<const char*> names) {
  for (const char* name : names)
    queue.push_back({0, name});
}

void QueuePai(int index) {
  if (const long id = GifId(g_paiGif(index)); id != 0) queue.push_back({id, {}});
}

}  // namespace

void QueueHandPictures() {
  if (queued) return;
  queued = true;
  // Not queued, for the memory they would hold: the avatars, of which a table shows four,
  // decoded as the seating shows them, and the thirty wind-declaration bubbles, 1.5 MB, of
  // which a hand shows one now and then.
  // The hand's start: the walls' backs, the dealer's mark, the dice.
  for (int view = 0; view < kPaiViews; ++view) {
    QueuePai(kPaiPerView * view + kStandingBack);
    QueuePai(kPaiPerView * view + kLyingBack);
  }
  QueueNamed({"host", "beishu", "wealth", "time"});
  QueueTable(g_diceGif);
  QueueTable(g_dieFaceGif);
  // The tiles' faces: the own hand's first, then the other views and the bonus tiles.
  for (int view : {4, 0, 1, 2, 3}) {
    for (int entry = 0; entry < kPaiPerView; ++entry) {
      if (entry != kStandingBack && entry != kLyingBack) QueuePai(kPaiPerView * view + entry);
    }
  }
  for (int index = kBonusBase; index <= g_paiGif.kUpper; ++index)
    QueuePai(index);
  // What turns, claims and set-aside tiles show, and the hand's end.
  QueueTable(g_operationGif);
  QueueTable(g_wordGif);
  QueueTable(g_koupaiGif);
  QueueTable(g_windGif);
  QueueTable(g_speakGif);
  QueueTable(g_zhiNanGif);
  QueueTable(g_anNiuGif);
  QueueTable(g_switchGif);
  QueueNamed({"speak", "ok", "vexel", "score", "close0"});
}

void QueueStretchedAhead(const std::string& name, int widthPx, int heightPx) {
  const std::string copy = name + " " + std::to_string(widthPx) + "x" + std::to_string(heightPx);
  if (stretchesQueued.insert(copy).second) queue.push_back({0, name, widthPx, heightPx});
}

void QueueTileCopiesAhead() {
  if (tileCopiesQueued) return;
  tileCopiesQueued = true;
  // Made in the repaints of the deal and of the reveal, the copies of the first hand were
  // some eighty smooth scalings inside frames. Not the rivers' and the melds' sizes, for the
  // memory: their copies come a few a turn. About 1.6 MB at the full table's size.
  auto queueView = [](int view, const TileSize& size, bool lyingBack) {
    const TilePixels px = AtLayoutScale(size);
    for (int entry = 0; entry < kPaiPerView; ++entry) {
      if (entry == kStandingBack || (entry == kLyingBack && !lyingBack)) continue;
      const long id = GifId(g_paiGif(kPaiPerView * view + entry));
      if (id != 0) queue.push_back({id, {}, px.width, px.height});
    }
  };
  queueView(kOwnHandView, kStandingTiles[0], false);
  // The own row keeps its standing size when it is turned face up.
  queueView(0, kStandingTiles[0], false);
  // The other seats' rows show a lying back where a tile was not revealed.
  for (int seat = 1; seat <= 3; ++seat)
    queueView(seat, kRevealedTiles[static_cast<std::size_t>(seat)], true);
}

std::size_t PicturesWaiting() {
  return queue.size();
}

void DecodeSomeAhead() {
  plat::Platform& p = plat::Plat();
  int decoded = 0;
  while (decoded < kDecodesPerStep && !queue.empty()) {
    const Waiting next = std::move(queue.front());
    queue.pop_front();
    const plat::Picture picture = next.id != 0 ? p.ResourcePicture(static_cast<int>(next.id), "GIF")
                                               : p.NamedPicture(next.name);
    if (next.width > 0 ? p.StretchAhead(picture, next.width, next.height) : p.DecodeAhead(picture))
      ++decoded;
  }
}

void ClearDecodeAhead() {
  queue.clear();
  queued = false;
  stretchesQueued.clear();
  tileCopiesQueued = false;
}
