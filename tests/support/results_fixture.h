// The fixture of the result windows' tests: the game state, the GIF resources and a data
// folder of the test's own for the hand record file.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

#include "results/hand_records.h"
#include "services/pictures.h"
#include "support/game_fixture.h"
#include "support/gif_resources.h"
#include "support/temp_dir.h"

// Sets an environment variable (or removes it, for nullopt) and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ResultsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    P().environment["TARMJ_DATA_DIR"] = data_.Path();
    AddGifResources(P());
    InitGifTables();
    ForgetHandRecordFile();
  }
  void TearDown() override {
    ForgetHandRecordFile();
    GameTest::TearDown();
  }

  TempDir data_{"tarmj-records"};
};
