// The word filter of received chat lines.
#include <string>
#include <string_view>

#include "chat/chat.h"

namespace {

// By kind, in this order: four persons' names, a banned movement, one insult behind three
// pronouns, a longer insult followed by its own first half, an obscene character, two words
// for pornography, two English obscenities in lower case. A word holding a later one comes
// before it, so that it goes whole.
constexpr std::array<std::string_view, 15> kForbiddenWords = {
    "蔺嘉朔",   "濮秋砚", "訾润庭", "阚星澜", "玄衡道", "你妈的", "他妈的", "她妈的",
    "王八羔子", "王八",   "屄",     "色情",   "黄片",   "fuck",   "shit",
};

// Every occurrence of word taken out, left to right; what closes up behind a removal is
// not looked at again.
std::string Without(const std::string& text, std::string_view word) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, from)) {
    out.append(text, from, at - from);
    from = at + word.size();
  }
  return out.append(text, from);
}

}  // namespace

const std::array<std::string_view, 15>& ForbiddenWords() {
  return kForbiddenWords;
}

std::string FilterChatText(const std::string& text) {
  std::string filtered = text;
  for (std::string_view word : kForbiddenWords)
    filtered = Without(filtered, word);
  return filtered;
}
