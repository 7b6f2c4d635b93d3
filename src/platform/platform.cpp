// The installed backend.
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "platform/failure.h"

namespace plat {

namespace {
// Not owned: InstallPlatform only stores the pointer, and the caller keeps the backend alive.
Platform* installed = nullptr;
}

// Throws when nothing is installed; InstalledPlatform returns nullptr instead.
Platform& Plat() {
  if (!installed) throw RuntimeFailure("no platform installed");
  return *installed;
}

Platform* InstalledPlatform() {
  return installed;
}

void InstallPlatform(Platform* p) {
  installed = p;
}

// A Mersenne twister seeded from random_device, mapped onto [0, 1).
struct Platform::RandomSource {
  std::mt19937 rng{std::random_device{}()};
  std::uniform_real_distribution<double> dist{0.0, 1.0};
};

Platform::Platform() : random_(std::make_unique<RandomSource>()) {}

Platform::~Platform() = default;

double Platform::Random() {
  return random_->dist(random_->rng);
}

// Reseeding restarts the sequence, so one seed always yields the same Random() values.
void Platform::SeedRandom(std::uint32_t seed) {
  random_->rng.seed(seed);
}

// Example: "a\x1Bb" gives "tarmj: a?b", and the two bytes C2 85 give one '?' since ++i skips the
// second; every other byte, other UTF-8 included, is copied unchanged.
std::string FailureLine(const std::string& where) {
  std::string line = "tarmj: ";
  for (std::size_t i = 0; i < where.size(); ++i) {
    const auto c = static_cast<unsigned char>(where[i]);
    // C0 controls, DEL, and the C1 controls as UTF-8 writes them (C2 80 .. C2 9F).
    if (c < 0x20 || c == 0x7F) {
      line += '?';
    } else if (c == 0xC2 && i + 1 < where.size() &&
               static_cast<unsigned char>(where[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(where[i + 1]) <= 0x9F) {
      line += '?';
      ++i;
    } else {
      line += static_cast<char>(c);
    }
  }
  return line;
}

}  // namespace plat
