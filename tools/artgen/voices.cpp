// Voice sets spoken in Mandarin by espeak-ng: mj/ and the local-dialect set in tarmj/,
// which speaks lower and slower so that the switch between the two is heard. Each phrase is
// synthesised once per voice and sex, trimmed, levelled and written under every voice flag that the
// client may ask for.
#include "voices.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sounds.h"

namespace artgen {
namespace {

// One espeak-ng voice: the variant goes after "+" in the -v argument, and pitch and speed go to -p
// and -s after the folder's shifts are added.
struct Speaker {
  const char* variant;
  int pitch;
  int speed;
};

// Voice code and sex give the speaker; codes differ audibly so that four players at a
// table can be told apart.
Speaker SpeakerFor(const std::string& code, int sex) {
  // Any sex other than 0 is male, and any code other than "10" and "20" gets the third pair, so
  // "30" and unknown codes sound alike.
  bool male = sex != 0;
  if (code == "10") return male ? Speaker{"m3", 35, 150} : Speaker{"f2", 65, 150};
  if (code == "20") return male ? Speaker{"m1", 45, 160} : Speaker{"f4", 75, 165};
  return male ? Speaker{"m7", 30, 145} : Speaker{"f3", 60, 155};
}

// Output subfolder, espeak-ng language name, and the offsets added to every speaker's pitch and
// speed in that folder.
struct Folder {
  const char* name;
  const char* language;
  int pitchShift;
  int speedShift;
};
// In tarmj the code 10 male speaks at pitch 25 and speed 135 instead of 35 and 150.
constexpr Folder kFolders[] = {{"mj", "cmn-latn-pinyin", 0, 0}, {"tarmj", "cmn", -10, -15}};

// Little-endian 16-bit samples become floats in [-1, 1); the result is empty when no "data" tag
// appears after the 12-byte RIFF header.
std::vector<float> ParseEspeakWav(const QByteArray& bytes) {
  // espeak-ng writes to a pipe, so its chunk sizes are placeholders: take everything
  // after the data chunk header.
  int at = bytes.indexOf("data", 12);
  std::vector<float> out;
  if (at < 0) return out;
  // The +8 skips the tag and its four-byte size, and the i + 1 test drops an odd trailing byte.
  for (qsizetype i = at + 8; i + 1 < bytes.size(); i += 2) {
    auto lo = static_cast<unsigned char>(bytes[i]);
    auto hi = static_cast<unsigned char>(bytes[i + 1]);
    // The int16 cast sign-extends the word, so the bytes 0x00 0x80 give -32768, that is -1.0.
    out.push_back(static_cast<std::int16_t>(lo | (hi << 8)) / 32768.0f);
  }
  return out;
}

// Returns empty for empty or all-zero input, which WriteVoices counts as a failed phrase.
std::vector<std::int16_t> Level(std::vector<float> s) {
  float peak = 0;
  for (float x : s)
    peak = std::max(peak, std::fabs(x));
  if (peak <= 0) return {};
  // Trim the silence around the words, keeping a short margin.
  float floor = peak * 0.02f;
  auto first = std::find_if(s.begin(), s.end(), [&](float x) { return std::fabs(x) > floor; });
  auto last = std::find_if(s.rbegin(), s.rend(), [&](float x) { return std::fabs(x) > floor; });
  // The margin is 441 samples, 20 ms at 22050 Hz, and s.rend() - last is the index just past the
  // last sample above the floor.
  auto margin = static_cast<std::ptrdiff_t>(0.02 * kSampleRate);
  std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, (first - s.begin()) - margin);
  std::ptrdiff_t to =
      std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(s.size()), (s.rend() - last) + margin);
  std::vector<std::int16_t> out;
  // This gives a 110-sample fade, so the gain ramps from 0 at `from` to full after 110 samples and
  // back to 0 at to - 1.
  auto fade = static_cast<std::ptrdiff_t>(0.005 * kSampleRate);
  // The loudest sample lands at 0.85 of full scale, about 27852.
  double gain = 0.85 / peak;
  for (std::ptrdiff_t i = from; i < to; ++i) {
    double env = std::min(
        {1.0, static_cast<double>(i - from) / fade, static_cast<double>(to - 1 - i) / fade});
    out.push_back(static_cast<std::int16_t>(
        std::lround(s[static_cast<std::size_t>(i)] * gain * env * 32767)));
  }
  return out;
}

// One espeak-ng run; `line` points into the static VoiceLines vector, which lives for the whole
// program.
struct Job {
  std::string folder;
  std::string code;
  int sex;
  const VoiceLine* line;
  QStringList args;
};

}  // namespace

// Built once on first use: 7 honours, 27 suit tiles (three per rank), then 22 calls and chat
// phrases, 56 lines in all.
const std::vector<VoiceLine>& VoiceLines() {
  static const std::vector<VoiceLine> lines = [] {
    std::vector<VoiceLine> v;
    const char* numeral[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    const char* honour[] = {"东风", "南风", "西风", "北风", "红中", "发财", "白板"};
    for (int r = 1; r <= 7; ++r)
      v.push_back({"1" + std::to_string(r), honour[r - 1]});
    // Suit digits as the client builds them: 2 bamboo; with dialect 00 the client swaps
    // characters and dots, so 4 speaks the dots and 8 the characters.
    for (int r = 1; r <= 9; ++r) {
      v.push_back({"2" + std::to_string(r), std::string(numeral[r - 1]) + "条"});
      v.push_back({"4" + std::to_string(r), std::string(numeral[r - 1]) + "筒"});
      v.push_back({"8" + std::to_string(r), std::string(numeral[r - 1]) + "万"});
    }
    const std::vector<VoiceLine> calls = {
        {"a1", "吃"},
        {"a2", "碰"},
        {"a3", "杠"},
        {"a9", "胡了"},
        {"b1", "扣牌"},
        {"b2", "明风"},
        {"01", "吃"},
        {"02", "碰"},
        {"03", "杠"},
        {"04", "红中杠"},
        {"05", "赖子杠"},
        {"08", "毛毛"},
        {"09", "白砣"},
        {"d1", "大家好！"},
        {"d2", "快点出牌吧。"},
        {"d3", "这牌打得好！"},
        {"d4", "运气真不错。"},
        {"d5", "不好意思，我先走了。"},
        {"d6", "别着急，慢慢来。"},
        {"d7", "再来一局！"},
        {"d8", "谢谢大家。"},
        {"d9", "再见！"},
    };
    v.insert(v.end(), calls.begin(), calls.end());
    return v;
  }();
  return lines;
}

const std::vector<std::string>& VoiceCodes() {
  static const std::vector<std::string> codes = {"10", "20", "30"};
  return codes;
}

// Each flag gets an identical copy of the audio; only this digit of the file name differs.
const std::vector<int>& VoiceFlags() {
  static const std::vector<int> flags = {0, 2};
  return flags;
}

// Builds 2 folders × 3 codes × 2 sexes × 56 lines = 672 jobs and synthesises them in batches. A
// folder that cannot be created stops everything before any speech is made. Other failures are
// reported and the rest still run.
bool WriteVoices(const std::string& commonDir, const std::string& espeak) {
  std::vector<Job> jobs;
  for (const Folder& f : kFolders) {
    if (!QDir().mkpath(QString::fromStdString(commonDir + "/" + f.name))) {
      std::fprintf(stderr, "artgen: cannot create %s/%s\n", commonDir.c_str(), f.name);
      return false;
    }
    for (const auto& code : VoiceCodes()) {
      for (int sex : {0, 1}) {
        Speaker sp = SpeakerFor(code, sex);
        for (const auto& line : VoiceLines()) {
          QStringList args = {"-v",       QString("%1+%2").arg(f.language, sp.variant),
                              "-p",       QString::number(sp.pitch + f.pitchShift),
                              "-s",       QString::number(sp.speed + f.speedShift),
                              "--stdout", QString::fromStdString(line.text)};
          jobs.push_back({f.name, code, sex, &line, args});
        }
      }
    }
  }
  // A batch is started whole and then waited on in order, so one slow run holds back the next
  // batch; there are at least two per batch.
  const std::size_t parallel = static_cast<std::size_t>(std::max(2, QThread::idealThreadCount()));
  bool ok = true;
  for (std::size_t start = 0; start < jobs.size(); start += parallel) {
    std::size_t end = std::min(jobs.size(), start + parallel);
    std::vector<std::unique_ptr<QProcess>> running;
    for (std::size_t i = start; i < end; ++i) {
      auto proc = std::make_unique<QProcess>();
      proc->start(QString::fromStdString(espeak), jobs[i].args);
      running.push_back(std::move(proc));
    }
    for (std::size_t i = start; i < end; ++i) {
      QProcess& proc = *running[i - start];
      const Job& job = jobs[i];
      // A timeout after 60 s, a crash, a nonzero exit or silent output all leave pcm empty.
      bool done = proc.waitForFinished(60000) && proc.exitStatus() == QProcess::NormalExit &&
                  proc.exitCode() == 0;
      std::vector<std::int16_t> pcm =
          done ? Level(ParseEspeakWav(proc.readAllStandardOutput())) : std::vector<std::int16_t>{};
      if (pcm.empty()) {
        std::fprintf(stderr, "artgen: espeak-ng failed for \"%s\" (%s)\n", job.line->text.c_str(),
                     proc.readAllStandardError().constData());
        ok = false;
        continue;
      }
      // The name is "v", kVoiceDialect, the code, the sex digit, the flag digit, then the suffix.
      // For example, code 10, sex 0, flag 2, suffix 11 ends in "100211.wav".
      for (int flag : VoiceFlags()) {
        std::string name = "v" + std::string(kVoiceDialect) + job.code + std::to_string(job.sex) +
                           std::to_string(flag) + job.line->suffix + ".wav";
        std::string path = commonDir + "/" + job.folder + "/" + name;
        if (!WriteWav(path, pcm)) {
          std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
          ok = false;
        }
      }
    }
  }
  // False if any phrase failed or any file could not be written.
  return ok;
}

}  // namespace artgen
