// A program folder on disk for sound tests: <root>/bin is the program folder and
// <root>/common/music holds valid WAV files of the six table sounds.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

class SoundFolder {
 public:
  SoundFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarmj-sound-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/bin");
    std::filesystem::create_directories(root_ + "/common/music");
    std::filesystem::create_directories(root_ + "/common/tarmj");
    std::filesystem::create_directories(root_ + "/common/mj");
    for (const char* f :
         {"majiang.wav", "dapai.wav", "qupai.wav", "xipai.wav", "zhise.wav", "tishi.wav"})
      WriteWav(root_ + "/common/music/" + f);
  }
  ~SoundFolder() { std::filesystem::remove_all(root_); }
  SoundFolder(const SoundFolder&) = delete;
  SoundFolder& operator=(const SoundFolder&) = delete;

  std::string ProgramFolder() const { return root_ + "/bin"; }
  std::string Root() const { return root_; }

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
  std::string root_;
};
