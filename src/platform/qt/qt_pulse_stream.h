// A playback stream written straight to the PulseAudio server. Qt's audio sink polls every
// 20 ms while it plays, which kept the program busy for as long as the looping tune ran;
// this stream holds two seconds on the server and is topped up only when the server asks,
// less than once a second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

class PcmSource;

// Scales 16-bit signed or 8-bit unsigned samples by a gain of 0..1 in place.
void ApplyGain(char* data, std::size_t bytes, bool eightBit, double gain);

// What the stream asks the server to hold (`target`) and how much must have played before
// the server asks for more (`request`), in bytes, whole frames.
struct PulseBuffer {
  std::uint32_t target;
  std::uint32_t request;
};
PulseBuffer PulseBufferFor(int sampleRate, int channels, bool eightBit);

class PulseStream {
 public:
  struct Api;

  // Connects a stream for the format; nullptr when the library or the server is missing,
  // and the caller falls back to Qt's sink.
  static std::unique_ptr<PulseStream> Connect(int sampleRate, int channels, bool eightBit);
  ~PulseStream();
  PulseStream(const PulseStream&) = delete;
  PulseStream& operator=(const PulseStream&) = delete;

  // Feeds the source from its position until it ends (never, when it loops). The source
  // stays the caller's; touch it only through WithSource while this stream may read it.
  void Start(PcmSource* source);
  // Silent at once: what the server holds is dropped.
  void Stop();
  // Still handing samples over.
  bool Feeding() const;
  // The stream's volume on the server, heard at once; where the server will not take it,
  // applied to the samples handed over next.
  void SetGain(double gain);
  template <typename Fn>
  void WithSource(Fn&& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    fn();
  }

 private:
  PulseStream(const Api& api, bool eightBit);
  bool Open(int sampleRate, int channels);
  void Close();
  // On the server's request, in the library's thread: tops the stream up from the source.
  void Refill(std::size_t bytes);
  static void OnWritable(void* stream, std::size_t bytes, void* self);
  static void OnStateChange(void* object, void* self);

  const Api& api_;
  const bool eightBit_;
  void* loop_ = nullptr;
  void* context_ = nullptr;
  void* stream_ = nullptr;

  // Guards the source, the gain and the chunk between the program's thread and the
  // library's.
  mutable std::mutex mutex_;
  PcmSource* source_ = nullptr;
  double gain_ = 1.0;
  std::size_t frame_ = 1;
  int channels_ = 1;
  std::vector<char> chunk_;
};

}  // namespace plat
