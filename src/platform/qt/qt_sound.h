// Sound through Qt Multimedia: WAV files parsed and checked by our own reader, their PCM
// served to an audio sink.
#pragma once

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/qt/qt_pulse_stream.h"
#include "platform/sound.h"

namespace plat {

// Serves a buffer's PCM to an audio sink from the current position, from the start again
// at the end when looping.
class PcmSource : public QIODevice {
 public:
  explicit PcmSource(std::vector<std::uint8_t> pcm);
  void SetLooping(bool looping) { looping_ = looping; }
  bool Looping() const { return looping_; }
  void Rewind() { pos_ = 0; }
  std::size_t Position() const { return pos_; }
  bool AtEnd() const { return pos_ >= pcm_.size(); }

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::vector<std::uint8_t> pcm_;
  std::size_t pos_ = 0;
  bool looping_ = false;
};

class QtSound : public SoundDevice {
 public:
  QtSound();
  ~QtSound() override;
  bool Open() override;
  bool IsOpen() const override { return open_; }
  bool CreateBuffer(const std::string& path) override;
  bool HasBuffer() const override { return sink_ != nullptr || pulse_ != nullptr; }
  void DropBuffer() override;
  void Play(bool looped) override;
  void Stop() override;
  void Rewind() override;
  void SetVolume(long hundredthsDb) override;

  // The linear gain of a volume in hundredths of a decibel.
  static double GainFor(long hundredthsDb);

 private:
  bool open_ = false;
  QAudioDevice device_;
  // The sink and the stream read from the source: they go first.
  std::unique_ptr<PcmSource> source_;
  // With a sound server the buffer plays through our own stream; Qt's sink where there is
  // none to be had.
  std::unique_ptr<PulseStream> pulse_;
  std::unique_ptr<QAudioSink> sink_;
};

}  // namespace plat
