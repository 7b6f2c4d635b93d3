// Sound through Qt Multimedia.
#include "platform/qt/qt_sound.h"

#include <QAudioFormat>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/wav.h"

namespace plat {

// ---------------------------------------------------------------- PcmSource

PcmSource::PcmSource(std::vector<std::uint8_t> pcm) : pcm_(std::move(pcm)) {
  // Unbuffered: a rewind must take effect at once, not after what QIODevice read ahead.
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 PcmSource::bytesAvailable() const {
  if (looping_ && !pcm_.empty()) return std::numeric_limits<qint32>::max();
  return static_cast<qint64>(pcm_.size() - std::min(pos_, pcm_.size())) +
         QIODevice::bytesAvailable();
}

qint64 PcmSource::readData(char* data, qint64 maxSize) {
  qint64 written = 0;
  while (written < maxSize) {
    if (pos_ >= pcm_.size()) {
      if (!looping_ || pcm_.empty()) break;
      pos_ = 0;
    }
    const std::size_t n = std::min(pcm_.size() - pos_, static_cast<std::size_t>(maxSize - written));
    std::memcpy(data + written, pcm_.data() + pos_, n);
    pos_ += n;
    written += static_cast<qint64>(n);
  }
  return written;
}

// ---------------------------------------------------------------- QtSound

QtSound::QtSound() = default;

QtSound::~QtSound() {
  DropBuffer();
}

bool QtSound::Open() {
  device_ = QMediaDevices::defaultAudioOutput();
  open_ = !device_.isNull();
  return open_;
}

bool QtSound::CreateBuffer(const std::string& path) {
  DropBuffer();
  // Our own reader checks the file first: Qt's decoders have been seen to hang on bad ones.
  std::optional<WavData> wav = LoadWavFile(path);
  if (!wav || !open_) return false;
  QAudioFormat format;
  format.setSampleRate(wav->sampleRate);
  format.setChannelCount(wav->channels);
  format.setSampleFormat(wav->bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
  if (!device_.isFormatSupported(format) && wav->bitsPerSample == 8) {
    // Every device takes 16-bit samples; widen 8-bit ones rather than stay silent.
    std::vector<std::uint8_t> wide(wav->pcm.size() * 2);
    for (std::size_t i = 0; i < wav->pcm.size(); ++i) {
      const auto s = static_cast<std::int16_t>((wav->pcm[i] - 128) * 256);
      wide[2 * i] = static_cast<std::uint8_t>(s & 0xFF);
      wide[2 * i + 1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
    }
    wav->pcm = std::move(wide);
    format.setSampleFormat(QAudioFormat::Int16);
  }
  if (!device_.isFormatSupported(format)) return false;
  source_ = std::make_unique<PcmSource>(std::move(wav->pcm));
  pulse_ = PulseStream::Connect(format.sampleRate(), format.channelCount(),
                                format.sampleFormat() == QAudioFormat::UInt8);
  if (pulse_) return true;  // at full volume, as a new buffer starts
  sink_ = std::make_unique<QAudioSink>(device_, format);
  // A new buffer plays at full volume.
  sink_->setVolume(1.0);
  return true;
}

void QtSound::DropBuffer() {
  if (sink_) sink_->stop();
  pulse_.reset();
  sink_.reset();
  source_.reset();
}

void QtSound::Play(bool looped) {
  if (pulse_) {
    // Playing on: Play on a playing buffer changes only the loop flag, never restarts it.
    const bool feeding = pulse_->Feeding();
    pulse_->WithSource([&] {
      source_->SetLooping(looped);
      if (!feeding && source_->AtEnd()) source_->Rewind();
    });
    if (!feeding) pulse_->Start(source_.get());
    return;
  }
  if (!sink_) return;
  source_->SetLooping(looped);
  // Playing on: Play on a playing buffer changes only the loop flag, never restarts it.
  if (sink_->state() == QAudio::ActiveState) return;
  if (source_->AtEnd()) source_->Rewind();
  sink_->stop();
  sink_->start(source_.get());
}

void QtSound::Stop() {
  if (pulse_) pulse_->Stop();
  if (sink_) sink_->stop();
}

void QtSound::Rewind() {
  if (!source_) return;
  if (pulse_) {
    pulse_->WithSource([&] { source_->Rewind(); });
  } else {
    source_->Rewind();
  }
}

double QtSound::GainFor(long hundredthsDb) {
  const long clamped = std::clamp(hundredthsDb, -10000L, 0L);
  return std::pow(10.0, static_cast<double>(clamped) / 2000.0);
}

void QtSound::SetVolume(long hundredthsDb) {
  if (pulse_) pulse_->SetGain(GainFor(hundredthsDb));
  if (sink_) sink_->setVolume(GainFor(hundredthsDb));
}

}  // namespace plat
