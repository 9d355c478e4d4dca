// The preset formats' alerts reach the installed shower, or standard error without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/presets/PresetAlerts.h"

namespace {

// The shower is a plain function pointer and can carry no state, so the shown texts are collected
// in a global that the test clears first.
std::vector<std::string> gShown;
void Record(const std::string& text) { gShown.push_back(text); }

TEST(PresetAlerts, GoToTheInstalledShowerElseToStandardError) {
  gShown.clear();
  krv::presets::SetPresetAlertShower(&Record);
  krv::presets::ShowPresetAlertText("Unable to write the preset.");
  EXPECT_EQ(gShown, std::vector<std::string>{"Unable to write the preset."});

  // A null shower restores standard error, where a newline is added; the list must not grow.
  krv::presets::SetPresetAlertShower(nullptr);
  testing::internal::CaptureStderr();
  krv::presets::ShowPresetAlertText("Out of memory.");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Out of memory.\n");
  EXPECT_EQ(gShown.size(), 1u);
}

}  // namespace
