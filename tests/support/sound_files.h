// A program folder on disk for sound tests: <root>/bin is the program folder and
// <root>/common/music holds valid WAV files of the six table sounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"

class SoundFolder {
 public:
  SoundFolder() {
    for (const char* folder : {"bin", "common/music", "common/tarmj", "common/mj"})
      std::filesystem::create_directories(dir_.File(folder));
    for (const char* f :
         {"majiang.wav", "dapai.wav", "qupai.wav", "xipai.wav", "zhise.wav", "tishi.wav"})
      WriteWav(dir_.File("common/music/") + f);
  }
  std::string ProgramFolder() const { return dir_.File("bin"); }
  std::string Root() const { return dir_.Path(); }

  // A short 8-bit mono PCM file.
  static void WriteWav(const std::string& path) {
    std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    auto put = [&](std::uint32_t v, int n) {
      for (int i = 0; i < n; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    b.insert(b.end(), {'f', 'm', 't', ' '});
    put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(8000, 4), put(1, 2), put(8, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(4, 4), put(0x80808080u, 4);
    const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i)
      b[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }

 private:
  TempDir dir_{"tarmj-sound"};
};
