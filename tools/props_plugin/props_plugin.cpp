// Our sample props plug-in: it speaks the client's C interface (src/props/props_abi.h),
// logs every call, and does what the server's props frames order it to (see README.md).
#include <dlfcn.h>
#include <iconv.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "props/props_abi.h"

namespace {

// These are byte offsets in a props frame. RecMsg reads the instruction as the byte at 2 times 256
// plus the byte at 3. The order text starts at 16 and stops at 260, and echo clears the two bytes
// at 260.
constexpr int kCmdOffset = 3;
constexpr int kCmdHighOffset = 2;
constexpr int kTextOffset = 16;
constexpr int kTokenOffset = 260;
// Instructions 44 and 45 carry a text order. Instruction 46 only marks the scores as ready for
// GetScoreInfo.
constexpr int kPropMsg = 44;
constexpr int kPropAction = 45;
constexpr int kPropSettle = 46;
// GetBaoInfo offers chests only when Initdll received this value as initArg.
constexpr int kChestArg = 2;  // the hall's props argument that offers chests
// Used when scaleMode is 2. For example, 512 becomes 400, 384 becomes 300 and 64 becomes 50.
constexpr double kReduced = 0.78125;

// This is one entry that GetSendBuff hands out. kind 0 is text, 1 a label with rect and style, 2
// an echoed frame, and 3 to 5 a whisper, key or card carrying one word of text.
struct Item {
  std::vector<int32_t> style;
  std::vector<int32_t> rect;
  int32_t kind = -1;
  std::vector<uint8_t> frame;
  std::string text;
};

// A null pointer or a size of zero or less gives an empty string.
std::string Str(tarmj_text t) {
  if (!t.data || t.size <= 0) return {};
  return std::string(t.data, static_cast<std::size_t>(t.size));
}

// The result points into s, so it stays valid only while s lives unchanged. For this reason the
// plug-in keeps every string it hands out in its own state.
tarmj_text Text(const std::string& s) {
  return {s.data(), static_cast<int32_t>(s.size())};
}

const char* Truth(int32_t v) {
  return v != 0 ? "True" : "False";
}

// GBK bytes to UTF-8; a byte that does not convert becomes '?'.
std::string FromGbk(const uint8_t* data, std::size_t size) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(data, data + size);
  std::string out;
  char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(data));
  std::size_t left = size;
  char buffer[1024];
  while (left > 0) {
    char* o = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t r = iconv(cd, &in, &left, &o, &room);
    out.append(buffer, static_cast<std::size_t>(o - buffer));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += '?';
      ++in;
      --left;
    }
  }
  iconv_close(cd);
  return out;
}

// The plug-in's own folder, where the chest pictures lie.
std::string OwnFolder() {
  Dl_info info{};
  // dladdr on a function of this library yields the path of the shared object. "." is used when
  // the path is unknown or has no slash.
  if (dladdr(reinterpret_cast<void*>(&FromGbk), &info) == 0 || !info.dli_fname) return ".";
  const std::string path = info.dli_fname;
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// A file that is missing or unreadable gives an empty vector.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Create makes one of these per client. The client receives pointers into its members, and each
// pointer stays valid until the call that rewrites that member.
struct tarmj_props {
  FILE* log = nullptr;
  int32_t scaleMode = 1;
  int32_t initArg = 0;
  std::deque<Item> items;
  // The item taken off the queue is kept here so that the text, rect, style and frame pointers
  // given to the client stay valid until the next GetSendBuff.
  Item given;  // the item handed out last, kept until the next call
  // These arrays are indexed by seat, 0 to 3, which Seat enforces.
  std::string scoreText[4];
  double prize[4] = {};
  std::string chestText[2][4];
  // Set by instruction 46 and cleared by the GetScoreInfo that reports the scores, so each
  // settlement is handed over once.
  bool scoreReady = false;
  // What GetBaoInfo and SetUserinfo hand back.
  std::vector<int32_t> positions;
  std::vector<uint8_t> closedPicture;
  std::vector<uint8_t> openPicture;

  void Log(const std::string& line) {
    if (!log) return;
    std::fputs(line.c_str(), log);
    std::fputc('\n', log);
    std::fflush(log);
  }
  // For example, 288 becomes 225 in mode 2. Every other mode returns the design pixels unchanged.
  int32_t Scaled(int32_t designPixels) const {
    return scaleMode == 2 ? static_cast<int32_t>(std::lround(designPixels * kReduced))
                          : designPixels;
  }
  void Order(const std::string& text, const uint8_t* frame);
  // Only the per-seat score and chest state is reset. The item queue and scoreReady are left
  // alone.
  void Clear() {
    for (int s = 0; s < 4; ++s) {
      scoreText[s].clear();
      prize[s] = 0;
      chestText[0][s].clear();
      chestText[1][s].clear();
    }
  }
};

namespace {

// The next word of an order, and what is left after it (leading blanks gone).
std::string Word(std::string& rest) {
  // Only spaces separate words. For example, "  label 1 2" returns "label" and leaves "1 2" in
  // rest.
  const std::size_t start = rest.find_first_not_of(' ');
  if (start == std::string::npos) {
    rest.clear();
    return {};
  }
  const std::size_t end = rest.find(' ', start);
  std::string word = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
  rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
  return word;
}

// Rejects empty text, leftover characters, ERANGE and values outside the int32 range, and leaves
// out unchanged on failure.
bool Number(const std::string& word, int32_t& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool Seat(const std::string& word, int32_t& seat) {
  return Number(word, seat) && seat >= 0 && seat <= 3;
}

}  // namespace

// The first word picks the order. text, label, echo, whisper, key and card queue one item for
// GetSendBuff. settle and chest only update per-seat state. A malformed or unknown order is logged
// as ignored and changes nothing.
void tarmj_props::Order(const std::string& text, const uint8_t* frame) {
  std::string rest = text;
  const std::string order = Word(rest);
  Item item;
  if (order == "text") {
    item.kind = 0;
    item.text = rest;
  } else if (order == "label") {
    item.kind = 1;
    // A label needs nine numbers, and the rest of the line is its text. For example, "label 10 20
    // 100 30 1 2 3 4 5 hi" gives rect {10,20,100,30}, style {1,2,3,4,5} and text "hi".
    int32_t n[9];
    for (int32_t& v : n) {
      if (!Number(Word(rest), v)) {
        Log("ignored " + text);
        return;
      }
    }
    item.rect.assign(n, n + 4);
    item.style.assign(n + 4, n + 9);
    item.text = rest;
  } else if (order == "echo") {
    item.kind = 2;
    // The whole incoming frame is copied and re-marked as instruction 45 (high byte 0), and the
    // two bytes at 260 are cleared. frame must therefore hold TARMJ_PROPS_FRAME_SIZE bytes.
    item.frame.assign(frame, frame + TARMJ_PROPS_FRAME_SIZE);
    item.frame[kCmdHighOffset] = 0;
    item.frame[kCmdOffset] = kPropAction;
    item.frame[kTokenOffset] = 0;
    item.frame[kTokenOffset + 1] = 0;
  } else if (order == "whisper" || order == "key" || order == "card") {
    item.kind = order == "whisper" ? 3 : order == "key" ? 4 : 5;
    // Only the next word is kept. Anything after it is dropped.
    item.text = Word(rest);
  } else if (order == "settle" || order == "chest") {
    int32_t seat = 0;
    const std::string seatWord = Word(rest);
    const std::string prizeWord = Word(rest);
    char* end = nullptr;
    // The prize word must be a complete number. "settle 2 1.5 well done" gives prize[2] = 1.5 and
    // scoreText[2] = "well done". "chest 1 3 a b c" gives prize[1] = 3, chestText[0][1] = "a" and
    // chestText[1][1] = "b c".
    const double amount = std::strtod(prizeWord.c_str(), &end);
    if (!Seat(seatWord, seat) || prizeWord.empty() || *end != '\0') {
      Log("ignored " + text);
      return;
    }
    prize[seat] = amount;
    if (order == "settle") {
      scoreText[seat] = rest;
    } else {
      chestText[0][seat] = Word(rest);
      chestText[1][seat] = rest;
    }
    return;
  } else {
    Log("ignored " + text);
    return;
  }
  items.push_back(std::move(item));
}

namespace {

// The log is opened for appending only when TARMJ_PROPS_LOG is set and not empty. Otherwise every
// Log call does nothing.
tarmj_props* Create() {
  auto* self = new tarmj_props;
  if (const char* path = std::getenv("TARMJ_PROPS_LOG"); path && *path)
    self->log = std::fopen(path, "a");
  self->Log("create");
  return self;
}

void Destroy(tarmj_props* self) {
  self->Log("destroy");
  if (self->log) std::fclose(self->log);
  delete self;
}

// Stores scaleMode for Scaled and initArg for GetBaoInfo, and returns 1.
int32_t Initdll(tarmj_props* self, tarmj_text userName, tarmj_text login, tarmj_text kind,
                uint64_t window, tarmj_text name, int32_t scaleMode, int32_t initArg) {
  self->Log("Initdll " + Str(userName) + " " + Str(login) + " " + Str(kind) + " " +
            std::to_string(window) + " " + Str(name) + " " + std::to_string(scaleMode) + " " +
            std::to_string(initArg));
  self->scaleMode = scaleMode;
  self->initArg = initArg;
  return 1;
}

int32_t GetBaoInfo(tarmj_props* self, tarmj_props_chests* c) {
  self->Log("GetBaoInfo");
  // Returns 0, with c untouched, unless the hall's props argument offered chests.
  if (self->initArg != kChestArg) return 0;
  // Three groups of five across the middle of the table: the own one at 320, the others 160
  // above and below it.
  static constexpr int32_t kTops[3] = {320, 160, 480};
  self->positions.clear();
  // Builds 15 x,y pairs, with x running from 288 to 672 in steps of 96. In mode 2 the first x
  // becomes 225.
  for (int32_t top : kTops) {
    for (int k = 0; k < 5; ++k) {
      self->positions.push_back(self->Scaled(288 + 96 * k));
      self->positions.push_back(self->Scaled(top));
    }
  }
  // The positions point into self->positions, which the next GetBaoInfo rebuilds.
  c->positions = self->positions.data();
  c->positionCount = TARMJ_PROPS_MAX_CHESTS;
  c->centre[0] = self->Scaled(512);
  c->centre[1] = self->Scaled(384);
  // Beside each seat's avatar: the own one at the bottom left, the others along the top.
  static constexpr int32_t kHomes[4][2] = {{100, 684}, {82, 20}, {425, 20}, {768, 20}};
  for (int s = 0; s < 4; ++s) {
    c->seatPositions[s][0] = self->Scaled(kHomes[s][0]);
    c->seatPositions[s][1] = self->Scaled(kHomes[s][1]);
  }
  c->labelPosition[0] = self->Scaled(512);
  c->labelPosition[1] = self->Scaled(240);
  c->animation[0] = 50;
  c->animation[1] = 20;
  const std::string folder = OwnFolder();
  // The pictures are read from the plug-in's folder on every call. A missing picture is handed
  // over with size 0.
  self->closedPicture = ReadFile(folder + "/chest.png");
  self->openPicture = ReadFile(folder + "/chest_open.png");
  c->closedPicture = {self->closedPicture.data(), static_cast<int32_t>(self->closedPicture.size())};
  c->openPicture = {self->openPicture.data(), static_cast<int32_t>(self->openPicture.size())};
  for (int i = 0; i < 2; ++i) {
    c->closedSize[i] = self->Scaled(64);
    c->openSize[i] = self->Scaled(64);
  }
  return 1;
}

int32_t SetUserinfo(tarmj_props* self, tarmj_text* userName, tarmj_text seatName, int32_t seatBits,
                    int32_t seat, int32_t hasCredit, int32_t* sex, tarmj_text nameTag,
                    tarmj_text face) {
  // userName and sex are dereferenced, so the client must pass valid pointers.
  self->Log("SetUserinfo " + Str(*userName) + " " + Str(seatName) + " " + std::to_string(seatBits) +
            " " + std::to_string(seat) + " " + Truth(hasCredit) + " " + std::to_string(*sex) + " " +
            Str(nameTag) + " " + Str(face));
  return 1;
}

void ClearUser(tarmj_props* self, int32_t seat) {
  self->Log("ClearUser " + std::to_string(seat));
}

void RecState(tarmj_props* self, int32_t kind, int32_t* flag, int32_t* seat) {
  // flag must not be null. seat may be null, and then it is left out of the log line.
  std::string line = "rec_state " + std::to_string(kind) + " " + Truth(*flag);
  if (seat) line += " " + std::to_string(*seat);
  self->Log(line);
}

void Ainit(tarmj_props* self, tarmj_text file) {
  self->Log("Ainit " + Str(file));
}

void RecMsg(tarmj_props* self, uint8_t frame[TARMJ_PROPS_FRAME_SIZE]) {
  // For example, a high byte of 0 and a low byte of 44 give instruction 44. Instructions other
  // than 44, 45 and 46 are only logged.
  const int instruction = frame[kCmdHighOffset] * 256 + frame[kCmdOffset];
  if (instruction == kPropSettle) {
    self->Log("Rec_MSG 46");
    self->scoreReady = true;
    return;
  }
  if (instruction != kPropMsg && instruction != kPropAction) {
    self->Log("Rec_MSG " + std::to_string(instruction));
    return;
  }
  std::size_t end = kTextOffset;
  // The scan stops at 260 even without a terminating zero, so an order is at most 244 bytes before
  // conversion.
  while (end < kTokenOffset && frame[end] != 0)
    ++end;
  const std::string order = FromGbk(frame + kTextOffset, end - kTextOffset);
  self->Log("Rec_MSG " + std::to_string(instruction) + " " + order);
  self->Order(order, frame);
}

int32_t CheckSendBuff(tarmj_props* self) {
  self->Log("CheckSendBuff " + std::to_string(self->items.size()));
  // Tells the client how many items the following GetSendBuff calls will return.
  return static_cast<int32_t>(self->items.size());
}

void GetSendBuff(tarmj_props* self, tarmj_props_item* item) {
  // With an empty queue, *item is left unchanged.
  if (self->items.empty()) {
    self->Log("GetSendBuff");
    return;
  }
  self->given = std::move(self->items.front());
  self->items.pop_front();
  const Item& g = self->given;
  self->Log("GetSendBuff " + std::to_string(g.kind));
  item->kind = g.kind;
  item->text = Text(g.text);
  // rect and style are filled only for labels, and frame only for echoes. For other kinds those
  // fields are left as the client set them.
  if (g.kind == 1) {
    item->rect = g.rect.data();
    item->rectCount = static_cast<int32_t>(g.rect.size());
    item->style = g.style.data();
    item->styleCount = static_cast<int32_t>(g.style.size());
  }
  if (g.kind == 2) {
    item->frame = g.frame.data();
    item->frameSize = static_cast<int32_t>(g.frame.size());
  }
}

void InitShowEnd(tarmj_props* self) {
  self->Log("InitShowEnd");
}

int32_t GetScoreInfo(tarmj_props* self, tarmj_props_score* score) {
  // Returns 0 until instruction 46 has arrived. The strings handed out then stay valid until the
  // next settle, chest or Clear.
  if (!self->scoreReady) {
    self->Log("GetScoreInfo 0");
    return 0;
  }
  self->Log("GetScoreInfo 1");
  self->scoreReady = false;
  for (int s = 0; s < 4; ++s) {
    score->scoreText[s] = Text(self->scoreText[s]);
    score->prize[s] = self->prize[s];
    for (int k = 0; k < 2; ++k)
      score->chestText[k][s] = Text(self->chestText[k][s]);
  }
  return 1;
}

void ShowGif(tarmj_props* self, int32_t which, int32_t show) {
  self->Log("ShowGif " + std::to_string(which) + " " + Truth(show));
}

void InitShowNext(tarmj_props* self, int32_t show) {
  self->Log(std::string("InitShowNext ") + Truth(show));
  // A new hand shows: what the last one set is done with.
  if (show != 0) self->Clear();
}

void SetKeyDown(tarmj_props* self, int32_t keyCode) {
  self->Log("SetKeyDown " + std::to_string(keyCode));
}

void SetBankState(tarmj_props* self, int32_t state) {
  self->Log("setbankstate " + std::to_string(state));
}

void FixBuffPos(tarmj_props* self) {
  self->Log("FixBuffPos");
}

// Only logs, and returns 0.
int32_t ShowVxVideo(tarmj_props* self, int32_t index, int32_t show, int32_t x) {
  self->Log("ShowVxVideo " + std::to_string(index) + " " + Truth(show) + " " + std::to_string(x));
  return 0;
}

void UpdataMyProp(tarmj_props* self, int32_t update) {
  self->Log(std::string("UpdataMyProp ") + Truth(update));
}

void InitExit(tarmj_props* self, int32_t* flag) {
  self->Log("InitExit " + std::to_string(*flag));
}

// Initialisation is positional, so the order of these entries must match the order of the fields
// in tarmj_props_table.
constexpr tarmj_props_table kTable = {
    TARMJ_PROPS_ABI, Create,       Destroy,      Initdll,      GetBaoInfo,    SetUserinfo,
    ClearUser,       RecState,     Ainit,        RecMsg,       CheckSendBuff, GetSendBuff,
    InitShowEnd,     GetScoreInfo, ShowGif,      InitShowNext, SetKeyDown,    SetBankState,
    FixBuffPos,      ShowVxVideo,  UpdataMyProp, InitExit,
};

}  // namespace

// Returns the table only when the client asks for exactly this ABI. Any other value gets null.
extern "C" __attribute__((visibility("default"))) const tarmj_props_table* tarmj_props_entry(
    uint32_t abi) {
  return abi == TARMJ_PROPS_ABI ? &kTable : nullptr;
}
