// Fresh counters, host identification and a scripted test filter for each shell test.
#pragma once

#include <gtest/gtest.h>

#include "shell/ShellTestHost.h"
#include "shell/TestFilters.h"
#include "shell/common/HostIdentification.h"

namespace shelltest {

inline constexpr int32_t kTestId = 216;

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCounters();
    ResetHostIdentification();
    RegisterScripted(kTestId);
    ScriptedFilter::Knob() = ScriptedFilter::Knobs{};
    ScriptedFilter::AboutText() = "About the test filter";
    ScriptedFilter::OutFlags2() = 0;
  }
  void TearDown() override {
    for (int32_t id = 0; id < 1024; ++id) ScriptedFilter::ActionFor(id) = nullptr;
  }
};

}  // namespace shelltest
