// The dispatcher fuzz target's quick start: an input run on the window put back from its
// snapshot, after whatever ran before, ends exactly as it ends from a new backend and a
// fresh layout. A property, window or timer the restore misses shows up here as a leak
// from one input into the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "fuzz/dispatch_runner.h"
#include "support/frame_builder.h"

namespace {

using Input = std::vector<std::uint8_t>;

// The input that sends whole frames: each from offset 4 up to its last non-zero byte,
// the rest of the frame zero.
Input MakeInput(int seat, int switches, std::initializer_list<Frame> frames) {
  Input in{static_cast<std::uint8_t>(seat), static_cast<std::uint8_t>(switches)};
  for (const Frame& f : frames) {
    const plat::Bytes bytes = f.ToBytes();
    std::size_t last = fuzzing::kFirstWritten;
    for (std::size_t i = fuzzing::kFirstWritten; i < bytes.size(); ++i)
      if (bytes[i] != 0) last = i + 1;
    const std::size_t length = std::min<std::size_t>(last - fuzzing::kFirstWritten, 255);
    in.push_back(bytes[kCmdOffset]);
    in.push_back(0);
    in.push_back(static_cast<std::uint8_t>(length));
    in.insert(in.end(), bytes.begin() + fuzzing::kFirstWritten,
              bytes.begin() + static_cast<long>(fuzzing::kFirstWritten + length));
  }
  return in;
}

// A player whose account key and name are `key`.
DetailRecord Player(const std::string& key, int sex) {
  return DetailRecord()
      .UserKey(key)
      .Username(key)
      .Face(sex == 0 ? "w2" : "m1")
      .Sex(sex)
      .Ucoin(100)
      .ExtraText("新手")
      .NameTag("VIP")
      .VoiceDialect("sc")
      .VoiceCode("02");
}

Input Login() {
  return MakeInput(2, 0,
                   {Frame(18).Value(3, 1).Value(1, 0x1F).Value(0, 3).Text(16, "http://ad/x")});
}
Input TableFills() {
  return MakeInput(
      2, 4,
      {Frame(20).Seat(15).Detail(Player("Tom", 1)), Frame(20).Seat(0).Detail(Player("Ann", 0)),
       Frame(20).Seat(0).Detail(Player("Bob", 1)), Frame(20).Seat(0).Detail(Player("Cy", 0))});
}
Input SeatChange() {
  return MakeInput(2, 6,
                   {Frame(16).Value(3, 0).Value(2, 1).At(11, 1), Frame(16).Value(3, 2).Seat(8)});
}

// Inputs that reach the arms which change the most, each followed by one of the same scale:
// the web panel, the table filling up (window state, hall, voices), the seating by names,
// the own player out of coins (a notice window, the socket closed), chat and coins,
// the seat change with its timer, the quit notice's own window, a refused login that ends
// the program, the table dissolved under the own seat (the window unloaded).
std::vector<Input> ChosenInputs() {
  return {
      TableFills(),
      Login(),
      MakeInput(4, 1,
                {Frame(20).Seat(15).Detail(Player("Tom", 1)), Frame(3).Seat(1).Text(16, "Ann"),
                 Frame(3).Seat(2).Text(16, "Bob"), Frame(3).Seat(4).Text(16, "Tom"),
                 Frame(3).Seat(8).Text(16, "Cy")}),
      MakeInput(2, 0, {Frame(16).Value(3, 3).Seat(13)}),
      MakeInput(8, 3, {Frame(19).Seat(2).Text(16, "hello"), Frame(92).Text(16, "Tom"), Frame(9)}),
      SeatChange(),
      MakeInput(2, 0, {Frame(22).Text(16, "本桌游戏已结束"), Frame(91)}),
      MakeInput(2, 5, {Frame(18).Value(3, 2)}),
      MakeInput(2, 2, {Frame(16).Value(3, 1).Seat(13)}),
  };
}

// Frames drawn among the instruction numbers the dispatcher knows and a few it does not,
// with random bytes: many arms and failures in few inputs, the same every run.
std::vector<Input> RandomInputs(int count) {
  const int numbers[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  14, 15, 16, 17, 18,
                         19, 20, 21, 22, 23, 29, 40, 41, 44, 45, 46, 91, 92, 200};
  std::mt19937 gen(20240601);
  std::vector<Input> inputs;
  for (int n = 0; n < count; ++n) {
    Input in{static_cast<std::uint8_t>(gen()), static_cast<std::uint8_t>(gen() & 7)};
    for (unsigned frames = 1 + gen() % 6; frames > 0; --frames) {
      const unsigned length = gen() % 64;
      in.push_back(static_cast<std::uint8_t>(numbers[gen() % std::size(numbers)]));
      in.push_back(gen() % 4 == 0 ? static_cast<std::uint8_t>(gen()) : 0);
      in.push_back(static_cast<std::uint8_t>(length));
      for (unsigned i = 0; i < length; ++i)
        in.push_back(static_cast<std::uint8_t>(gen() % 3 == 0 ? gen() : gen() % 16));
    }
    inputs.push_back(in);
  }
  return inputs;
}

TEST(FuzzStartState, EachInputEndsAsFromAFreshLayoutWhateverRanBefore) {
  std::vector<Input> inputs = ChosenInputs();
  for (Input& in : RandomInputs(48))
    inputs.push_back(std::move(in));
  std::vector<std::string> fresh;
  for (const Input& in : inputs)
    fresh.push_back(fuzzing::RunFresh(in.data(), in.size()));

  // Forwards, then backwards: every input follows two different ones. Every other input
  // starts from the state put back right after the one before, as in the fuzz target.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < inputs.size(); ++i)
    order.push_back(i);
  for (std::size_t i = inputs.size(); i-- > 0;)
    order.push_back(i);
  fuzzing::FastDispatch fast;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Input& in = inputs[order[k]];
    fast.Run(in.data(), in.size());
    EXPECT_EQ(fuzzing::FirstDifference(fresh[order[k]], fast.State()), "")
        << "input " << order[k] << " after input " << (k > 0 ? order[k - 1] : order[k]);
    if (k % 2 == 0) fast.PutBack();
  }
  // The check means something only if the window was mostly put back, not laid out.
  EXPECT_LT(fast.Layouts(), static_cast<int>(order.size()) / 4);
}

TEST(FuzzStartState, OrdinaryInputsOfBothScalesShareOneLaidOutWindow) {
  fuzzing::FastDispatch fast;
  for (int round = 0; round < 3; ++round) {
    for (const Input& in : {TableFills(), Login(), SeatChange()})
      fast.Run(in.data(), in.size());
  }
  // One layout per scale, the first time each is asked for.
  EXPECT_EQ(fast.Layouts(), 2);
  EXPECT_EQ(fast.Backends(), 1);
}

}  // namespace
