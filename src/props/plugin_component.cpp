// The props component over the plug-in's table of C functions. The plug-in runs in our
// process and is trusted as code, not as data: what it hands back is checked here, texts
// made valid UTF-8, counts and lengths that cannot be right dropped, numbers that do not
// fit kept out, and pictures that do not decode left as no picture.
#include "props/plugin_component.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/shared_library.h"
#include "platform/text.h"
#include "props/props_abi.h"

namespace {

// Borrows the string's bytes without copying, so the text is valid only while s lives unchanged;
// the length is capped at the int32_t maximum.
tarmj_text In(const std::string& s) {
  const auto size = std::min<std::size_t>(s.size(), std::numeric_limits<int32_t>::max());
  return {s.data(), static_cast<int32_t>(size)};
}

// A text from the plug-in; bytes that are no UTF-8 show as replacement characters.
std::string Out(const tarmj_text& t) {
  // A null pointer or a size of zero or less gives an empty string.
  if (!t.data || t.size <= 0) return {};
  // Decoding to code points and encoding back is what turns invalid bytes into replacement
  // characters.
  return plat::CodePointsToUtf8(
      plat::Utf8ToCodePoints(std::string_view(t.data, static_cast<std::size_t>(t.size))));
}

template <typename T>
std::vector<T> Copy(const T* data, int32_t count) {
  // The count is taken as the true length of data; a null pointer or a count of zero or less gives
  // an empty vector.
  if (!data || count <= 0) return {};
  return std::vector<T>(data, data + count);
}

// Fits16 gives no value for anything outside Integer's range, whereas Clamp16 turns a value above
// the maximum into the maximum.
std::optional<Integer> Fits16(int32_t v) {
  if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max())
    return std::nullopt;
  return static_cast<Integer>(v);
}

Integer Clamp16(int32_t v) {
  return static_cast<Integer>(std::clamp<int32_t>(v, std::numeric_limits<Integer>::min(),
                                                  std::numeric_limits<Integer>::max()));
}

bool Truth(int32_t v) {
  return v != 0;
}

// No picture for no bytes and for bytes that do not decode.
plat::Picture Picture(const tarmj_bytes& b, const std::string& key) {
  // The bytes are copied before decoding, so the plug-in's buffer is not needed afterwards.
  if (!b.data || b.size <= 0) return nullptr;
  return plat::Plat().PictureFromBytes(Copy(b.data, b.size), key);
}

// Holds the plug-in's table and its one instance; copying is deleted so the destructor calls
// destroy exactly once for that instance.
class PluginPropsComponent : public PropsComponent {
 public:
  PluginPropsComponent(const tarmj_props_table& table, tarmj_props* self)
      : t_(table), self_(self) {}
  ~PluginPropsComponent() override { t_.destroy(self_); }
  PluginPropsComponent(const PluginPropsComponent&) = delete;
  PluginPropsComponent& operator=(const PluginPropsComponent&) = delete;

  bool Initdll(const std::string& userName, const std::string& login, const std::string& kind,
               std::uint64_t window, const std::string& name, Integer scaleMode,
               Integer initArg) override {
    return Truth(
        t_.Initdll(self_, In(userName), In(login), In(kind), window, In(name), scaleMode, initArg));
  }

  bool GetBaoInfo(BaoPositions& pos, Integer& posCount, BaoPoint& centre, BaoSeatPoints& seatPos,
                  BaoPoint& labelPos, plat::Bounded<Integer, 0, 1>& anim, plat::Picture& pic,
                  BaoPoint& picSize, plat::Picture& openPic, BaoPoint& openPicSize) override {
    // posCount is clamped to 0..15 so the fixed pair array cannot overrun; for example, posCount
    // 20 sends 15 pairs.
    std::array<int32_t, 2 * TARMJ_PROPS_MAX_CHESTS> given{};
    const int count = std::clamp<int>(posCount, 0, TARMJ_PROPS_MAX_CHESTS);
    for (int k = 0; k < count; ++k) {
      given[static_cast<std::size_t>(2 * k)] = pos(k, 0);
      given[static_cast<std::size_t>(2 * k + 1)] = pos(k, 1);
    }
    // The struct is zero-initialised, so both pictures go in as null with size 0.
    tarmj_props_chests c{};
    // positions points into the local array; the plug-in may replace it with a pointer to its own
    // array.
    c.positions = given.data();
    c.positionCount = count;
    for (int i = 0; i <= 1; ++i) {
      c.centre[i] = centre(i);
      c.labelPosition[i] = labelPos(i);
      c.animation[i] = anim(i);
      c.closedSize[i] = picSize(i);
      c.openSize[i] = openPicSize(i);
      for (int s = 0; s <= 3; ++s)
        c.seatPositions[s][i] = seatPos(s, i);
    }
    // On a false answer the out-arguments keep the client's values.
    if (!Truth(t_.GetBaoInfo(self_, &c))) return false;
    // Positions beyond the fifteen chest pictures, or a count with no positions behind it,
    // are no chest data the table can show: such an answer offers no chests.
    if (c.positionCount < 0 || c.positionCount > TARMJ_PROPS_MAX_CHESTS ||
        (c.positionCount > 0 && !c.positions))
      return false;
    // pos is cleared first so pairs beyond the new count do not survive from earlier.
    pos = {};
    for (int k = 0; k < c.positionCount; ++k) {
      pos(k, 0) = c.positions[2 * k];
      pos(k, 1) = c.positions[2 * k + 1];
    }
    posCount = static_cast<Integer>(c.positionCount);
    for (int i = 0; i <= 1; ++i) {
      centre(i) = c.centre[i];
      labelPos(i) = c.labelPosition[i];
      // Only the animation values are clamped into Integer's range.
      anim(i) = Clamp16(c.animation[i]);
      picSize(i) = c.closedSize[i];
      openPicSize(i) = c.openSize[i];
      for (int s = 0; s <= 3; ++s)
        seatPos(s, i) = c.seatPositions[s][i];
    }
    // Both pictures are replaced, and each becomes null when the plug-in gave no bytes.
    pic = Picture(c.closedPicture, "props/chest");
    openPic = Picture(c.openPicture, "props/chest-open");
    return true;
  }

  void Rec_MSG(WireFrame& msg) override {
    // The frame round-trips through a buffer: the plug-in may rewrite it in place, and its bytes
    // are copied back into msg.
    std::array<uint8_t, TARMJ_PROPS_FRAME_SIZE> frame{};
    for (int i = 0; i < kFrameSize; ++i)
      frame[static_cast<std::size_t>(i)] = msg(i);
    t_.Rec_MSG(self_, frame.data());
    for (int i = 0; i < kFrameSize; ++i)
      msg(i) = frame[static_cast<std::size_t>(i)];
  }

  Long CheckSendBuff() override { return t_.CheckSendBuff(self_); }

  void GetSendBuff(std::vector<Long>& style, std::vector<Long>& rect, Integer& kind,
                   std::vector<Byte>& frame, std::string& text, plat::Picture& picture) override {
    // Per the interface convention, the item goes in holding the client's current vectors and text
    // as the on-entry values.
    tarmj_props_item item{};
    item.style = style.data();
    item.styleCount = static_cast<int32_t>(style.size());
    item.rect = rect.data();
    item.rectCount = static_cast<int32_t>(rect.size());
    item.kind = kind;
    item.frame = frame.data();
    item.frameSize = static_cast<int32_t>(frame.size());
    item.text = In(text);
    t_.GetSendBuff(self_, &item);
    // Copied before anything is assigned: the item may still point into what it replaces.
    std::vector<Long> newStyle = Copy(item.style, item.styleCount);
    std::vector<Long> newRect = Copy(item.rect, item.rectCount);
    std::vector<Byte> newFrame = Copy(item.frame, item.frameSize);
    std::string newText = Out(item.text);
    style = std::move(newStyle);
    rect = std::move(newRect);
    frame = std::move(newFrame);
    text = std::move(newText);
    // A kind that is no 16-bit number is no kind: the pump drops the item.
    kind = Fits16(item.kind).value_or(-1);
    // Without picture bytes the caller's picture is kept, not cleared.
    if (item.picture.data && item.picture.size > 0) picture = Picture(item.picture, "props/item");
  }

  Long GetScoreInfo(plat::Bounded<std::string, 0, 3>& scoreText, plat::Bounded<Double, 0, 3>& prize,
                    plat::Bounded2<std::string, 0, 1, 0, 3>& baoInfo) override {
    tarmj_props_score score{};
    for (int s = 0; s <= 3; ++s) {
      score.scoreText[s] = In(scoreText(s));
      score.prize[s] = prize(s);
      for (int k = 0; k <= 1; ++k)
        score.chestText[k][s] = In(baoInfo(k, s));
    }
    // The result is returned as the plug-in gives it; the texts and prizes are copied back
    // whatever it is.
    const int32_t result = t_.GetScoreInfo(self_, &score);
    // The texts are built in temporaries because score still borrows the bytes of scoreText and
    // baoInfo through In; assigning in place could free bytes not yet read.
    plat::Bounded<std::string, 0, 3> texts;
    plat::Bounded2<std::string, 0, 1, 0, 3> chests;
    for (int s = 0; s <= 3; ++s) {
      texts(s) = Out(score.scoreText[s]);
      for (int k = 0; k <= 1; ++k)
        chests(k, s) = Out(score.chestText[k][s]);
    }
    scoreText = std::move(texts);
    baoInfo = std::move(chests);
    for (int s = 0; s <= 3; ++s)
      prize(s) = score.prize[s];
    return result;
  }

  void InitShowNext(bool show) override { t_.InitShowNext(self_, show ? 1 : 0); }
  void InitShowEnd() override { t_.InitShowEnd(self_); }

  void rec_state(Integer code, Integer& sound) override {
    // The sound flag goes in and out; an answer outside Integer's range keeps the old value.
    int32_t flag = sound;
    t_.rec_state(self_, code, &flag, nullptr);
    sound = Fits16(flag).value_or(sound);
  }
  // Only the seat-state call passes a seat pointer; the plug-in's changes to flag and seat are
  // ignored here.
  void rec_state(Integer code, bool occupied, Integer seat) override {
    int32_t flag = occupied ? 1 : 0;
    int32_t s = seat;
    t_.rec_state(self_, code, &flag, &s);
  }
  void rec_state(Integer code, bool up) override {
    int32_t flag = up ? 1 : 0;
    t_.rec_state(self_, code, &flag, nullptr);
  }

  bool SetUserinfo(std::string& userName, std::string& seatName, Integer seatBit, Integer seat,
                   bool hasCredit, Byte& sex, std::string& nameTag, std::string& face) override {
    // user borrows userName's bytes; Out builds a new string before userName is overwritten.
    tarmj_text user = In(userName);
    int32_t sexValue = sex;
    const int32_t result = t_.SetUserinfo(self_, &user, In(seatName), seatBit, seat,
                                          hasCredit ? 1 : 0, &sexValue, In(nameTag), In(face));
    userName = Out(user);
    // sex changes only for an answer within 0..255.
    if (sexValue >= 0 && sexValue <= 255) sex = static_cast<Byte>(sexValue);
    return Truth(result);
  }

  void ClearUser(Integer seat) override { t_.ClearUser(self_, seat); }
  void Ainit(const std::string& file) override { t_.Ainit(self_, In(file)); }
  void SetKeyDown(Integer keyCode) override { t_.SetKeyDown(self_, keyCode); }
  void FixBuffPos() override { t_.FixBuffPos(self_); }
  void UpdataMyProp(bool update) override { t_.UpdataMyProp(self_, update ? 1 : 0); }
  bool ShowVxVideo(Integer index, bool show, Integer x) override {
    return Truth(t_.ShowVxVideo(self_, index, show ? 1 : 0, x));
  }
  void setbankstate(Integer state) override { t_.setbankstate(self_, state); }
  void ShowGif(Integer which, bool show) override { t_.ShowGif(self_, which, show ? 1 : 0); }
  void InitExit(Integer& flag) override {
    int32_t value = flag;
    t_.InitExit(self_, &value);
    flag = Fits16(value).value_or(flag);
  }

 private:
  // The table belongs to the library, which stays loaded for the run, so this reference remains
  // valid for the component's whole life.
  const tarmj_props_table& t_;
  tarmj_props* self_;
};

// Every entry of the table is called without a look: a table with a gap is no table.
bool Complete(const tarmj_props_table& t) {
  // The ABI version is not checked here; CreatePluginComponent checks it before this.
  return t.create && t.destroy && t.Initdll && t.GetBaoInfo && t.SetUserinfo && t.ClearUser &&
         t.rec_state && t.Ainit && t.Rec_MSG && t.CheckSendBuff && t.GetSendBuff && t.InitShowEnd &&
         t.GetScoreInfo && t.ShowGif && t.InitShowNext && t.SetKeyDown && t.setbankstate &&
         t.FixBuffPos && t.ShowVxVideo && t.UpdataMyProp && t.InitExit;
}

}  // namespace

std::string PropsPluginPath() {
  return plat::Plat().ProgramFolder() + "/plugin/libtarmj_props.so";
}

PluginComponent CreatePluginComponent(const std::string& path) {
  // The outcome stays Missing only when no file exists; from then on every early return reports
  // Failed, and only a created instance reports Created.
  PluginComponent out;
  if (!plat::PathExists(path)) return out;
  out.outcome = PluginLoad::Failed;
  const plat::SharedLibrary* library = plat::SharedLibrary::Open(path);
  if (!library) return out;
  const auto entry = reinterpret_cast<tarmj_props_entry_fn>(library->Symbol(TARMJ_PROPS_ENTRY));
  if (!entry) return out;
  // The entry is asked for this version, and the table is refused if it reports another version or
  // has a gap.
  const tarmj_props_table* table = entry(TARMJ_PROPS_ABI);
  if (!table || table->abi != TARMJ_PROPS_ABI || !Complete(*table)) return out;
  tarmj_props* self = table->create();
  if (!self) return out;
  out.outcome = PluginLoad::Created;
  // The component takes ownership of the instance and destroys it when the component is destroyed.
  out.component = std::make_unique<PluginPropsComponent>(*table, self);
  return out;
}
