// The PulseAudio stream, through the library loaded at run time: it comes with every system
// that has Qt's audio, and nothing is linked that a machine without it lacks.
#include "platform/qt/qt_pulse_stream.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/qt/qt_sound.h"

namespace plat {

namespace {

// The library's C interface, as its headers declare it.
struct SampleFormat {
  int format;
  std::uint32_t rate;
  std::uint8_t channels;
};
struct BufferAttr {
  std::uint32_t maxlength, tlength, prebuf, minreq, fragsize;
};
constexpr int kSampleU8 = 0;
constexpr int kSampleS16le = 3;
constexpr int kContextReady = 4;
constexpr int kContextFailed = 5;
constexpr int kContextTerminated = 6;
constexpr int kStreamReady = 2;
constexpr int kStreamFailed = 3;
constexpr int kStreamTerminated = 4;
constexpr int kSeekRelative = 0;
constexpr std::uint32_t kServerChooses = static_cast<std::uint32_t>(-1);

// How much the server holds ahead, and how much must have played before it asks for more:
// it is answered at once from the library's thread, so the loop stays gapless, and each
// request wakes that thread and the server, so they are few. No timing updates are asked
// for, each of which would wake them again. The volume is the server's, heard at once.
constexpr int kBufferMs = 2000;
constexpr int kRequestMs = 1500;

// The library's volume of a stream's channels.
constexpr int kChannelsMax = 32;
struct ChannelVolumes {
  std::uint8_t channels;
  std::uint32_t values[kChannelsMax];
};

}  // namespace

PulseBuffer PulseBufferFor(int sampleRate, int channels, bool eightBit) {
  const std::size_t frame = static_cast<std::size_t>(channels) * (eightBit ? 1 : 2);
  const std::size_t perSecond = frame * static_cast<std::size_t>(sampleRate);
  auto bytesFor = [&](int ms) {
    return static_cast<std::uint32_t>(perSecond * static_cast<std::size_t>(ms) / 1000 / frame *
                                      frame);
  };
  return {bytesFor(kBufferMs), bytesFor(kRequestMs)};
}

struct PulseStream::Api {
  using WriteCb = void (*)(void*, std::size_t, void*);
  using StateCb = void (*)(void*, void*);
  void* (*loopNew)() = nullptr;
  int (*loopStart)(void*) = nullptr;
  void (*loopStop)(void*) = nullptr;
  void (*loopFree)(void*) = nullptr;
  void (*lock)(void*) = nullptr;
  void (*unlock)(void*) = nullptr;
  void (*wait)(void*) = nullptr;
  void (*signal)(void*, int) = nullptr;
  void* (*loopApi)(void*) = nullptr;
  void* (*contextNew)(void*, const char*) = nullptr;
  int (*contextConnect)(void*, const char*, int, const void*) = nullptr;
  int (*contextState)(void*) = nullptr;
  void (*contextOnState)(void*, StateCb, void*) = nullptr;
  void (*contextDisconnect)(void*) = nullptr;
  void (*contextUnref)(void*) = nullptr;
  void* (*streamNew)(void*, const char*, const SampleFormat*, const void*) = nullptr;
  int (*streamConnect)(void*, const char*, const BufferAttr*, int, const void*, void*) = nullptr;
  int (*streamState)(void*) = nullptr;
  void (*streamOnState)(void*, StateCb, void*) = nullptr;
  void (*streamOnWrite)(void*, WriteCb, void*) = nullptr;
  int (*streamWrite)(void*, const void*, std::size_t, void (*)(void*), std::int64_t, int) = nullptr;
  std::size_t (*streamWritable)(void*) = nullptr;
  void* (*streamFlush)(void*, void*, void*) = nullptr;
  int (*streamDisconnect)(void*) = nullptr;
  void (*streamUnref)(void*) = nullptr;
  void (*operationUnref)(void*) = nullptr;
  std::uint32_t (*streamIndex)(void*) = nullptr;
  void* (*setInputVolume)(void*, std::uint32_t, const ChannelVolumes*, void*, void*) = nullptr;
  std::uint32_t (*volumeFromLinear)(double) = nullptr;

  // Loaded once; nullptr when the library or one of its functions is not there.
  static const Api* Get() {
    static const Api* api = []() -> const Api* {
      void* lib = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
      if (!lib) return nullptr;
      static Api a;
      bool complete = true;
      auto bind = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        complete = complete && fn != nullptr;
      };
      bind(a.loopNew, "pa_threaded_mainloop_new");
      bind(a.loopStart, "pa_threaded_mainloop_start");
      bind(a.loopStop, "pa_threaded_mainloop_stop");
      bind(a.loopFree, "pa_threaded_mainloop_free");
      bind(a.lock, "pa_threaded_mainloop_lock");
      bind(a.unlock, "pa_threaded_mainloop_unlock");
      bind(a.wait, "pa_threaded_mainloop_wait");
      bind(a.signal, "pa_threaded_mainloop_signal");
      bind(a.loopApi, "pa_threaded_mainloop_get_api");
      bind(a.contextNew, "pa_context_new");
      bind(a.contextConnect, "pa_context_connect");
      bind(a.contextState, "pa_context_get_state");
      bind(a.contextOnState, "pa_context_set_state_callback");
      bind(a.contextDisconnect, "pa_context_disconnect");
      bind(a.contextUnref, "pa_context_unref");
      bind(a.streamNew, "pa_stream_new");
      bind(a.streamConnect, "pa_stream_connect_playback");
      bind(a.streamState, "pa_stream_get_state");
      bind(a.streamOnState, "pa_stream_set_state_callback");
      bind(a.streamOnWrite, "pa_stream_set_write_callback");
      bind(a.streamWrite, "pa_stream_write");
      bind(a.streamWritable, "pa_stream_writable_size");
      bind(a.streamFlush, "pa_stream_flush");
      bind(a.streamDisconnect, "pa_stream_disconnect");
      bind(a.streamUnref, "pa_stream_unref");
      bind(a.operationUnref, "pa_operation_unref");
      bind(a.streamIndex, "pa_stream_get_index");
      bind(a.setInputVolume, "pa_context_set_sink_input_volume");
      bind(a.volumeFromLinear, "pa_sw_volume_from_linear");
      return complete ? &a : nullptr;
    }();
    return api;
  }
};

void ApplyGain(char* data, std::size_t bytes, bool eightBit, double gain) {
  if (gain >= 1.0) return;
  if (eightBit) {
    for (std::size_t i = 0; i < bytes; ++i) {
      const int centred = static_cast<unsigned char>(data[i]) - 128;
      data[i] = static_cast<char>(128 + static_cast<int>(std::lround(centred * gain)));
    }
    return;
  }
  for (std::size_t i = 0; i + 1 < bytes; i += 2) {
    std::int16_t s;
    std::memcpy(&s, data + i, 2);
    s = static_cast<std::int16_t>(std::lround(s * gain));
    std::memcpy(data + i, &s, 2);
  }
}

std::unique_ptr<PulseStream> PulseStream::Connect(int sampleRate, int channels, bool eightBit) {
  const Api* api = Api::Get();
  if (!api || sampleRate <= 0 || channels <= 0 || channels > 32) return nullptr;
  std::unique_ptr<PulseStream> s(new PulseStream(*api, eightBit));
  if (!s->Open(sampleRate, channels)) return nullptr;
  return s;
}

PulseStream::PulseStream(const Api& api, bool eightBit) : api_(api), eightBit_(eightBit) {}

PulseStream::~PulseStream() {
  Close();
}

void PulseStream::OnStateChange(void*, void* self) {
  auto* s = static_cast<PulseStream*>(self);
  s->api_.signal(s->loop_, 0);
}

void PulseStream::OnWritable(void*, std::size_t bytes, void* self) {
  static_cast<PulseStream*>(self)->Refill(bytes);
}

bool PulseStream::Open(int sampleRate, int channels) {
  loop_ = api_.loopNew();
  if (!loop_) return false;
  context_ = api_.contextNew(api_.loopApi(loop_), "tarmj");
  if (!context_) return false;
  api_.contextOnState(context_, OnStateChange, this);
  // No autospawn: without a running server, Qt's sink has the say.
  constexpr int kNoAutospawn = 1;
  if (api_.contextConnect(context_, nullptr, kNoAutospawn, nullptr) < 0) return false;
  api_.lock(loop_);
  if (api_.loopStart(loop_) < 0) {
    api_.unlock(loop_);
    return false;
  }
  int state = 0;
  while ((state = api_.contextState(context_)) != kContextReady) {
    if (state == kContextFailed || state == kContextTerminated) {
      api_.unlock(loop_);
      return false;
    }
    api_.wait(loop_);
  }
  const SampleFormat format{eightBit_ ? kSampleU8 : kSampleS16le,
                            static_cast<std::uint32_t>(sampleRate),
                            static_cast<std::uint8_t>(channels)};
  frame_ = static_cast<std::size_t>(channels) * (eightBit_ ? 1 : 2);
  channels_ = channels;
  const PulseBuffer buffer = PulseBufferFor(sampleRate, channels, eightBit_);
  const BufferAttr attr{kServerChooses, buffer.target, kServerChooses, buffer.request,
                        kServerChooses};
  stream_ = api_.streamNew(context_, "sound", &format, nullptr);
  bool ready = stream_ != nullptr;
  if (ready) {
    api_.streamOnState(stream_, OnStateChange, this);
    api_.streamOnWrite(stream_, OnWritable, this);
    ready = api_.streamConnect(stream_, nullptr, &attr, 0, nullptr, nullptr) >= 0;
  }
  while (ready && (state = api_.streamState(stream_)) != kStreamReady) {
    if (state == kStreamFailed || state == kStreamTerminated) ready = false;
    if (ready) api_.wait(loop_);
  }
  api_.unlock(loop_);
  return ready;
}

void PulseStream::Close() {
  if (!loop_) return;
  api_.lock(loop_);
  if (stream_) {
    api_.streamOnWrite(stream_, nullptr, nullptr);
    api_.streamOnState(stream_, nullptr, nullptr);
    api_.streamDisconnect(stream_);
    api_.streamUnref(stream_);
    stream_ = nullptr;
  }
  if (context_) {
    api_.contextOnState(context_, nullptr, nullptr);
    api_.contextDisconnect(context_);
    api_.contextUnref(context_);
    context_ = nullptr;
  }
  api_.unlock(loop_);
  api_.loopStop(loop_);
  api_.loopFree(loop_);
  loop_ = nullptr;
}

// The library's lock is held here (its own thread, or Start's).
void PulseStream::Refill(std::size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!source_ || !stream_) return;
  const std::size_t room = bytes / frame_ * frame_;
  if (room == 0) return;
  chunk_.resize(room);
  const qint64 n = source_->read(chunk_.data(), static_cast<qint64>(room));
  // A sound played once has been handed over whole; the server plays out what it holds.
  if (source_->AtEnd() && !source_->Looping()) source_ = nullptr;
  if (n <= 0) return;
  ApplyGain(chunk_.data(), static_cast<std::size_t>(n), eightBit_, gain_);
  api_.streamWrite(stream_, chunk_.data(), static_cast<std::size_t>(n), nullptr, 0, kSeekRelative);
}

void PulseStream::Start(PcmSource* source) {
  api_.lock(loop_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    source_ = source;
  }
  // The server asked for what it can take when it last had room: hand that over now.
  Refill(api_.streamWritable(stream_));
  api_.unlock(loop_);
}

void PulseStream::Stop() {
  api_.lock(loop_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    source_ = nullptr;
  }
  if (void* op = api_.streamFlush(stream_, nullptr, nullptr)) api_.operationUnref(op);
  api_.unlock(loop_);
}

bool PulseStream::Feeding() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return source_ != nullptr;
}

void PulseStream::SetGain(double gain) {
  api_.lock(loop_);
  ChannelVolumes volumes{};
  volumes.channels = static_cast<std::uint8_t>(channels_);
  const std::uint32_t volume = api_.volumeFromLinear(gain);
  for (int i = 0; i < channels_; ++i)
    volumes.values[i] = volume;
  void* op = api_.setInputVolume(context_, api_.streamIndex(stream_), &volumes, nullptr, nullptr);
  if (op) api_.operationUnref(op);
  {
    // Where the server would not take the volume, it is applied to the samples handed over
    // from now on, heard once those the server holds have played.
    std::lock_guard<std::mutex> lock(mutex_);
    gain_ = op ? 1.0 : gain;
  }
  api_.unlock(loop_);
}

}  // namespace plat
