// Supervision steps shared by the stylize filters' tests: a popup changed as a user changes it,
// and the Beat Reactor's controls following "Enable Beat Reactor".
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>

#include "filters/FilterHostFixture.h"
#include "reactor/ReactorParamIds.h"
#include "shell/params/ShellParamTypes.h"

namespace stylizetest {

// Sets popup `id` to `item` and tells the filter, as the host does after a user's choice.
inline void ChangePopup(filtertest::HostedFilter& hosted, uint32_t id, int item) {
  hosted.SetPopup(id, item);
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(id)), 0);
}

// A supervision call without an effect reference (`supervise` on the filter of the call)
// answers 0 and reaches nothing of the host: no control changes and no call it cannot place.
inline void ExpectNothingReachesTheHostWithoutAnEffect(filtertest::HostedFilter& hosted,
                                                       const std::function<PF_Err(FilterShell&)>& supervise) {
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    PF_InData* in = shell.GetInData();
    const PF_ProgPtr ref = in->effect_ref;
    const size_t updates = hosted.host.Log().UiUpdates().size();
    in->effect_ref = nullptr;
    EXPECT_EQ(supervise(shell), 0);
    in->effect_ref = ref;
    EXPECT_EQ(hosted.host.Log().UiUpdates().size(), updates);
  });
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

// Switching the reactor off disables its "Apply Parameter"; switching it on enables more of
// `reactorRows` than were enabled while it was off.
inline void ExpectReactorControlsFollowEnable(filtertest::HostedFilter& hosted,
                                              std::span<const AEParamInfo> reactorRows) {
  auto enabledReactorControls = [&] {
    int enabled = 0;
    for (const AEParamInfo& row : reactorRows)
      if (hosted.Has(row.mParamID) && hosted.Enabled(row.mParamID)) ++enabled;
    return enabled;
  };
  hosted.SetCheckbox(GEN2::kBREnable, false);
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(GEN2::kBREnable)), 0);
  const int whenOff = enabledReactorControls();
  EXPECT_FALSE(hosted.Enabled(GEN2::kBRApplyParameter));
  hosted.SetCheckbox(GEN2::kBREnable, true);
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(GEN2::kBREnable)), 0);
  EXPECT_GT(enabledReactorControls(), whenOff);
}

}  // namespace stylizetest
