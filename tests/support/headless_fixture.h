// A test fixture that installs the headless backend for one test and tears every form
// down afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/form.h"
#include "platform/headless/headless_platform.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = std::make_unique<plat::HeadlessPlatform>();
    plat::InstallPlatform(platform.get());
  }
  void TearDown() override {
    plat::FormRegistry::Instance().Clear();
    plat::InstallPlatform(nullptr);
    platform.reset();
  }
  plat::HeadlessPlatform& P() { return *platform; }

  std::unique_ptr<plat::HeadlessPlatform> platform;
};
