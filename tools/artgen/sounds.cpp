// Table sounds: a plucked pentatonic tune that loops seamlessly, and short effects built
// from clicks (tiles knocking), rattles (dice) and beeps. All noise comes from fixed seeds.
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "painting.h"

namespace artgen {
namespace {

using Buffer = std::vector<float>;

int Samples(double seconds) {
  return static_cast<int>(seconds * kSampleRate + 0.5);
}

void Put(std::vector<char>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::vector<std::int16_t> ToPcm(const Buffer& b, double peak) {
  float top = 1e-6f;
  for (float x : b)
    top = std::max(top, std::fabs(x));
  std::vector<std::int16_t> out(b.size());
  double gain = peak * 32767.0 / top;
  for (std::size_t i = 0; i < b.size(); ++i) {
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i] * gain, -32767.0, 32767.0)));
  }
  return out;
}

// A plucked string (Karplus-Strong): bright at the attack, mellow as it rings.
void Pluck(Buffer& b, double start, double freq, double amp, double decay, Random& rnd) {
  int period = std::max(2, static_cast<int>(kSampleRate / freq + 0.5));
  std::vector<float> ring(static_cast<std::size_t>(period));
  for (auto& x : ring)
    x = static_cast<float>(rnd.Unit() * 2 - 1);
  int at = Samples(start);
  int length = Samples(decay * 1.6);
  float previous = 0;
  for (int i = 0; i < length && at + i < static_cast<int>(b.size()); ++i) {
    auto k = static_cast<std::size_t>(i % period);
    float current = ring[k];
    // Averaging two neighbours damps the high partials; the factor sets the ring time.
    ring[k] =
        0.5f * (current + previous) * static_cast<float>(std::pow(0.001, 1.0 / (decay * freq)));
    previous = current;
    double env = std::min(1.0, i / (0.002 * kSampleRate));
    b[static_cast<std::size_t>(at + i)] += static_cast<float>(amp * env * current);
  }
}

// A soft sustained tone (sine with a slow swell) for the pad under the tune.
void Pad(Buffer& b, double start, double length, double freq, double amp) {
  int at = Samples(start);
  int n = Samples(length);
  for (int i = 0; i < n && at + i < static_cast<int>(b.size()); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double env = std::sin(M_PI * i / n);
    double v = std::sin(2 * M_PI * freq * t) + 0.25 * std::sin(4 * M_PI * freq * t);
    b[static_cast<std::size_t>(at + i)] += static_cast<float>(amp * env * env * v);
  }
}

// Two tiles knocking: a noise tick and a few damped partials.
void Click(Buffer& b, double start, double freq, double amp, Random& rnd) {
  int at = Samples(start);
  int n = Samples(0.06);
  for (int i = 0; i < n && at + i < static_cast<int>(b.size()); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double tick = (rnd.Unit() * 2 - 1) * std::exp(-t / 0.0025);
    double body = std::sin(2 * M_PI * freq * t) * std::exp(-t / 0.012) +
                  0.6 * std::sin(2 * M_PI * freq * 1.73 * t) * std::exp(-t / 0.008) +
                  0.3 * std::sin(2 * M_PI * freq * 2.91 * t) * std::exp(-t / 0.005);
    b[static_cast<std::size_t>(at + i)] += static_cast<float>(amp * (0.7 * tick + 0.5 * body));
  }
}

double Midi(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::vector<std::int16_t> Tune() {
  // G major pentatonic at 80 beats a minute: 32 beats, 24 seconds, four phrases.
  constexpr double kBeat = 0.75;
  constexpr int kBeats = 32;
  struct Note {
    double beat, length;
    int midi;
  };
  static constexpr Note kMelody[] = {
      {0, 1, 71},  {1, 1, 74},    {2, 2, 76},      {4, 1, 74},  {5, 1, 71},    {6, 2, 69},
      {8, 1, 67},  {9, 1, 69},    {10, 1, 71},     {11, 1, 74}, {12, 1.5, 76}, {13.5, 0.5, 74},
      {14, 2, 71}, {16, 1, 76},   {17, 1, 79},     {18, 1, 76}, {19, 1, 74},   {20, 1, 71},
      {21, 1, 74}, {22, 2, 69},   {24, 1, 71},     {25, 1, 69}, {26, 1, 67},   {27, 1, 64},
      {28, 2, 67}, {30, 0.5, 74}, {30.5, 0.5, 71}, {31, 1, 69},
  };
  // Roots and fifths, one pair per half phrase.
  static constexpr int kBass[8][2] = {{43, 50}, {43, 50}, {40, 47}, {38, 45},
                                      {40, 47}, {38, 45}, {36, 43}, {38, 45}};
  double loop = kBeats * kBeat;
  double tail = 3.0;
  Buffer b(static_cast<std::size_t>(Samples(loop + tail)), 0.0f);
  Random rnd(0x51A7u);
  for (const Note& n : kMelody) {
    Pluck(b, n.beat * kBeat, Midi(n.midi), 0.5, 1.2 + n.length * 0.4, rnd);
  }
  for (int half = 0; half < 8; ++half) {
    double t = half * 4 * kBeat;
    Pluck(b, t, Midi(kBass[half][0]), 0.35, 2.2, rnd);
    Pluck(b, t + 2 * kBeat, Midi(kBass[half][1]), 0.22, 1.6, rnd);
    Pad(b, t, 4 * kBeat + 0.6, Midi(kBass[half][0] + 12), 0.05);
    Pad(b, t, 4 * kBeat + 0.6, Midi(kBass[half][1] + 12), 0.035);
  }
  // Fold what rings past the end back onto the start so that the loop has no seam.
  auto loopLength = static_cast<std::size_t>(Samples(loop));
  for (std::size_t i = loopLength; i < b.size(); ++i)
    b[i - loopLength] += b[i];
  b.resize(loopLength);
  return ToPcm(b, 0.45);
}

std::vector<std::int16_t> Discard() {
  Buffer b(static_cast<std::size_t>(Samples(0.22)), 0.0f);
  Random rnd(0xDA9Au);
  Click(b, 0.0, 2300, 1.0, rnd);
  Click(b, 0.045, 2500, 0.35, rnd);
  return ToPcm(b, 0.7);
}

std::vector<std::int16_t> Draw() {
  Buffer b(static_cast<std::size_t>(Samples(0.3)), 0.0f);
  Random rnd(0x9CA1u);
  for (int i = 0; i < 3; ++i)
    Click(b, 0.07 * i, 2000 + 150 * i, 0.55 - 0.1 * i, rnd);
  return ToPcm(b, 0.5);
}

std::vector<std::int16_t> Shuffle() {
  Buffer b(static_cast<std::size_t>(Samples(1.1)), 0.0f);
  Random rnd(0x5E1Fu);
  // Tiles sliding over the felt: a soft hiss swelling and fading, with many light knocks.
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double env = std::sin(M_PI * t / 1.1);
    b[i] += static_cast<float>(0.08 * env * (rnd.Unit() * 2 - 1));
  }
  // Smooth the hiss so it rustles rather than crackles.
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t i = 1; i < b.size(); ++i)
      b[i] = 0.6f * b[i] + 0.4f * b[i - 1];
  }
  for (int k = 0; k < 34; ++k) {
    double t = 0.03 + rnd.Unit() * 0.95;
    double env = std::sin(M_PI * t / 1.05);
    Click(b, t, 1700 + rnd.Unit() * 1300, 0.15 + 0.3 * env * rnd.Unit(), rnd);
  }
  return ToPcm(b, 0.45);
}

std::vector<std::int16_t> Dice() {
  Buffer b(static_cast<std::size_t>(Samples(0.8)), 0.0f);
  Random rnd(0xD1CEu);
  // Two dice bouncing: each bounce comes sooner and softer than the one before.
  for (int die = 0; die < 2; ++die) {
    double t = die * 0.035;
    double gap = 0.16 + die * 0.02;
    double amp = 0.9;
    while (t < 0.72 && amp > 0.05) {
      Click(b, t, 1300 + die * 250 + rnd.Unit() * 200, amp, rnd);
      t += gap;
      gap *= 0.72;
      amp *= 0.72;
    }
  }
  return ToPcm(b, 0.6);
}

std::vector<std::int16_t> Warning() {
  Buffer b(static_cast<std::size_t>(Samples(0.3)), 0.0f);
  // Two short beeps with soft edges.
  for (double start : {0.0, 0.16}) {
    int at = Samples(start);
    int n = Samples(0.1);
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / kSampleRate;
      double env = std::min({1.0, i / (0.005 * kSampleRate), (n - i) / (0.01 * kSampleRate)});
      double v = std::sin(2 * M_PI * 1046.5 * t) + 0.2 * std::sin(2 * M_PI * 2093 * t);
      b[static_cast<std::size_t>(at + i)] += static_cast<float>(env * v);
    }
  }
  return ToPcm(b, 0.5);
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  Put(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, 1, 2);  // mono
  Put(out, kSampleRate, 4);
  Put(out, kSampleRate * 2, 4);
  Put(out, 2, 2);
  Put(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put(out, dataBytes, 4);
  for (std::int16_t s : samples)
    Put(out, static_cast<std::uint16_t>(s), 2);
  // Written aside and renamed: two build trees share the common folder, and a reader must
  // never see half a file.
  std::string part = path + ".part";
  {
    std::ofstream f(part, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!f) return false;
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  return !ec;
}

const std::vector<TableSound>& TableSounds() {
  static const std::vector<TableSound> sounds = {
      {"majiang.wav", Tune},  {"dapai.wav", Discard}, {"qupai.wav", Draw},
      {"xipai.wav", Shuffle}, {"zhise.wav", Dice},    {"tishi.wav", Warning},
  };
  return sounds;
}

bool WriteTableSounds(const std::string& dir) {
  for (const auto& s : TableSounds()) {
    if (!WriteWav(dir + "/" + s.file, s.make())) return false;
  }
  return true;
}

}  // namespace artgen
