// What a distort filter's motion tracker offers to drive, and what each of its items drives.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "shell/FilterShell.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace distorttest {

// On a filter `filterId` set up afresh: `items` is the popup's text in full; item i drives the
// control `driven[i]`, 0 for none. There is one tracker, so a second slot drives nothing.
inline void ExpectTrackerDrives(uint32_t filterId, const std::string& items, const std::vector<uint32_t>& driven) {
  filtertest::HostedFilter hosted(filterId);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (int item = 0; item < int(driven.size()); ++item) {
    SCOPED_TRACE(testing::Message() << "item " << item);
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      auto& tracked = dynamic_cast<AEMotionTrackerFilter&>(shell);
      std::string text = "left over";
      EXPECT_EQ(tracked.BuildDynamicPopupString(text, int(AEMotionTrackerFilter::kApplyID)), int(driven.size()));
      EXPECT_EQ(text, items);
      EXPECT_EQ(uint32_t(tracked.GetMTApplyParam(0)), driven[size_t(item)]);
      EXPECT_EQ(tracked.GetMTApplyParam(1), 0) << "there is one tracker";
    });
  }
  hosted.Finish();
}

}  // namespace distorttest
