// The spot filters' tracker "Apply" items and the parameters each drives.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "filters/FilterHostFixture.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/spot/SpotShapeTypes.h"

namespace spottest {

// Runs the popup through items 0 to 6 on one host and reads each target back through the shell, so
// the answer has to follow the current item. Item 0 must give 0, item 1 the identifier 0x610005,
// and items 2 to 6 the spot's points.
inline void ExpectSpotTrackerTargets(int32_t filterID) {
  using namespace SpotShapeParams;
  filtertest::HostedFilter hosted(filterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const std::pair<int, int> targets[] = {{0, 0},          {1, 0x610005},      {2, int(kPosition1)}, {3, int(kPosition2)},
                                         {4, int(kPosition3)}, {5, int(kPosition4)}, {6, int(kOffset)}};
  for (auto [item, target] : targets) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), target) << item; });
  }
  hosted.Finish();
}

}  // namespace spottest
