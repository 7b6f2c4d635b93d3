// The word filter of received lines.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chat/chat.h"
#include "platform/text.h"

namespace {

TEST(WordFilter, WordsGoWithoutATraceInTheirOrder) {
  struct Case {
    const char* line;
    const char* shown;
  };
  const Case cases[] = {
      {"你好 shitty day", "你好 ty day"},  // inside a longer word too
      {"SHIT and Fuck stay", "SHIT and Fuck stay"},
      {"这个王八羔子", "这个"},  // goes whole before its own first half is looked for
      {"王八蛋", "蛋"},
      {"他妈的他妈的!", "!"},
      {"a她妈的b蔺嘉朔c", "abc"},
      {"fufuckck", "fuck"},  // what closes up behind a removal is not looked at again
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FilterChatText(c.line), c.shown) << c.line;
}

TEST(WordFilter, EveryWordTravelsInTheCodePage) {
  std::set<std::string_view> seen;
  for (std::string_view word : ForbiddenWords()) {
    EXPECT_FALSE(word.empty());
    EXPECT_TRUE(seen.insert(word).second) << word;
    EXPECT_EQ(plat::GbkToUtf8(plat::Utf8ToGbk(word)), word);
    EXPECT_EQ(FilterChatText(std::string(word)), "") << word;
  }
}

}  // namespace
