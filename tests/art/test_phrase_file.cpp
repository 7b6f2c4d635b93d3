// The phrase file the build puts beside the program: it reads as the program reads it, and
// its voice phrases say what the generated voice files d1 to d9 say, in their order.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "chat/chat.h"
#include "state/link_state.h"
#include "support/game_fixture.h"

namespace {

// What the voice generator has d1, d2, ... say, read from its source.
std::vector<std::string> GeneratedVoicePhrases() {
  std::ifstream source(TARMJ_VOICE_SOURCE);
  std::stringstream text;
  text << source.rdbuf();
  const std::string code = text.str();
  std::vector<std::string> phrases;
  const std::regex line(R"re(\{"d([1-9])", "([^"]*)"\})re");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), line); it != std::sregex_iterator();
       ++it) {
    EXPECT_EQ((*it)[1].str(), std::to_string(phrases.size() + 1)) << "in the order of the files";
    phrases.push_back((*it)[2].str());
  }
  return phrases;
}

class PhraseFile : public GameTest {};

TEST_F(PhraseFile, ItsVoicePhrasesSayWhatTheVoiceFilesSay) {
  P().programFolder = TARMJ_PHRASE_FOLDER;
  LoadQuickPhrases();
  EXPECT_EQ(g_quickPhrases(0).size(), 8u);
  for (const std::string& phrase : g_quickPhrases(0))
    EXPECT_FALSE(phrase.empty());
  const std::vector<std::string> voices = GeneratedVoicePhrases();
  EXPECT_EQ(voices.size(), 9u);
  EXPECT_EQ(g_quickPhrases(1), voices);
}

}  // namespace
