// The composition-window answers of a filter with an overlay widget: the widget takes the
// composition's events where the host has custom controls there (After Effects and Premiere
// Pro, not Avid), and clearing the hover states clears the widget's class-wide state too.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "filters/FilterHostFixture.h"
#include "shell/FilterShell.h"

namespace compwindowchecks {

// `state` is the widget's class-wide hover state, `hovered` a state other than nothing (0).
inline void ExpectCompWindowHandling(uint32_t filterId, int32_t& state, int32_t hovered) {
  for (auto [profile, custom] : {std::pair{testhost::HostProfile::AfterEffects(), true},
                                 {testhost::HostProfile::Premiere(13, 2), true},
                                 {testhost::HostProfile::Application(PF_APPL_ID_AVID, 13, 2), false}}) {
    filtertest::HostedFilter hosted(filterId, profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      EXPECT_EQ(shell.HasCompWindowEventHandling(), custom);
      EXPECT_TRUE(shell.SetCustomUIFlags());
      state = hovered;
      EXPECT_EQ(shell.ClearAllMouseOverStates(nullptr), 0);
      EXPECT_EQ(state, 0);
    });
    hosted.Finish();
  }
}

}  // namespace compwindowchecks
