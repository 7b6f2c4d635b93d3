// The sound device: one buffer at a time; a new sound replaces the one before it.
#pragma once

#include <string>

namespace plat {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Opens the default output. False (and every later call a no-op) when there is none.
  virtual bool Open() = 0;
  virtual bool IsOpen() const = 0;
  // Drops the current buffer and makes a new one from a WAV file. The file is validated
  // first; a missing, empty, truncated or non-PCM file gives false and no buffer.
  virtual bool CreateBuffer(const std::string& path) = 0;
  virtual bool HasBuffer() const = 0;
  virtual void DropBuffer() = 0;
  virtual void Play(bool looped) = 0;
  virtual void Stop() = 0;
  virtual void Rewind() = 0;
  // Hundredths of a decibel, -10000..0 (0 = full volume).
  virtual void SetVolume(long hundredthsDb) = 0;
};

}  // namespace plat
