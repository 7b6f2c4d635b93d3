// Coin changes (instructions 91 and 92) and the chat line (19) at the dispatcher.
#include <gtest/gtest.h>

#include <cstdint>

#include "state/main_form.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"

namespace {

class CoinArms : public DispatchTest {
 protected:
  // A coin frame: the sign byte and the unsigned amount, least significant byte first.
  static Frame Coins(int cmd, int sign, std::uint64_t amount) {
    return Frame(cmd).At(16, sign).LE(17, amount, 8);
  }
};

TEST_F(CoinArms, OwnBalanceChangesAndNeverFallsBelowZero) {
  struct Case {
    double before;
    int sign;
    std::uint64_t amount;
    double after;
    const char* label;
  };
  const Case cases[] = {
      {100, 0, 23, 123, "123金币"},
      {100, 1, 30, 70, "70金币"},
      {100, 0x80, 30, 70, "70金币"},  // any non-zero sign byte subtracts
      {100, 1, 500, 0, "0金币"},
      // The amount is unsigned: a top byte of 0x80 is a huge increase.
      {0, 0, 0x8000000000000000ull, 9223372036854775808.0, "9.22337203685478E+18金币"},
  };
  for (const Case& c : cases) {
    Detail(0).ucoin = c.before;
    Dispatch(Coins(91, c.sign, c.amount));
    EXPECT_EQ(Detail(0).ucoin, c.after);
    EXPECT_EQ(MainForm().Cash(0).Caption(), c.label);
  }
}

TEST_F(CoinArms, NamedPlayerIsFoundByAccountNameAmongTheOtherSeatsOnly) {
  struct Case {
    const char* name;
    double seat1, seat2, seat3;
  };
  const Case cases[] = {
      {"bob", 100, 150, 100},   // the first of two seats with this key
      {"Bob", 100, 100, 100},   // case-sensitive
      {"me", 100, 100, 100},    // the own seat is never searched
      {"", 100, 100, 150},      // an empty name matches an empty key
      {"nick", 100, 100, 100},  // the nickname is not the key
  };
  for (const Case& c : cases) {
    for (int k = 0; k <= 3; ++k) {
      Detail(k).ucoin = 100;
      Detail(k).username = "nick";
    }
    Detail(0).userKey = "me";
    Detail(1).userKey = "ann";
    Detail(2).userKey = "bob";
    Detail(3).userKey = std::string(c.name) == "bob" ? "bob" : "";
    Dispatch(Coins(92, 0, 50).Text(25, c.name));
    EXPECT_EQ(Detail(0).ucoin, 100) << c.name;
    EXPECT_EQ(Detail(1).ucoin, c.seat1) << c.name;
    EXPECT_EQ(Detail(2).ucoin, c.seat2) << c.name;
    EXPECT_EQ(Detail(3).ucoin, c.seat3) << c.name;
  }
}

TEST_F(CoinArms, NameRunsToByte41AndALastLeadByteTakesByte42) {
  Detail(2).userKey = std::string(16, 'a') + "中";
  Dispatch(Coins(92, 0, 1).Text(25, std::string(16, 'a')).Text(41, "中"));
  EXPECT_EQ(Detail(2).ucoin, 1);

  Detail(3).userKey = std::string(17, 'b');
  Dispatch(Coins(92, 0, 4).Text(25, std::string(17, 'b')).At(42, 'x'));
  EXPECT_EQ(Detail(3).ucoin, 4);
  EXPECT_EQ(MainForm().Cash(3).Caption(), "4金币");
}

TEST_F(CoinArms, ChatLineLeavesWhatTheFrameReceiveDid) {
  Dispatch(Frame(19).Seat(2).Value(0, 5).Text(16, "hello"));
  EXPECT_EQ(MainForm().Sysmsg(0).Items(), (std::vector<std::string>{"hello"}));
  EXPECT_TRUE(MainForm().Sysmsg(1).Items().empty());
  EXPECT_EQ(g_chatFlash, 8);
}

}  // namespace
