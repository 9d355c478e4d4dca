// Tracked records written straight into the tracker data, for the position tests.
#pragma once

#include <functional>

#include "shell/host/StCallHost.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackerHostFixture.h"

namespace trackertest {

// Host indices of the group's controls in the test filter.
inline constexpr uint32_t kStartFrameID = 0x400027;
inline constexpr uint32_t kEndFrameID = 0x40002B;
inline constexpr uint32_t kOffsetXID = 0x400006;
inline constexpr uint32_t kOffsetYID = 0x400007;
inline constexpr uint32_t kSmoothMotionID = 0x400049;
inline constexpr uint32_t kSmoothFalloffID = 0x40004D;
inline constexpr uint32_t kSmoothOnID = 0x400077;
inline constexpr uint32_t kSmoothingLockID = 0x400079;
inline constexpr uint32_t kTimeOffsetID = 0x40004F;
inline constexpr uint32_t kUseOffsetOnlyID = 0x400050;
inline constexpr uint32_t kTrackerCenterID = 0x400002;

// Record `record` tracked at (vertical, horizontal).
inline void TrackRecord(MotionTrackerAE& data, int record, Vector2 position) {
  MotionTrackData* r = data.GetDataBlock(0, record);
  ASSERT_NE(r, nullptr) << record;
  r->mAccumulatedMotion = Vector2{0.0f, 0.0f};
  r->mPosition = position;
  r->mUserPosition = position;
  r->SetTime(float(record) / 24.0f);
  r->SetTargetTime(0.0f);
  r->mTracked = true;
}

// Runs f in one ordinary call with the key frame, trims and tracker data loaded.
inline void WithPositions(HostedTracker& hosted, const std::function<void(TrackerTableFilter&, MotionTrackerAE&)>& f) {
  bool ran = false;
  AfterCommand() = [&](TrackerTableFilter& filter) {
    ran = true;
    StCallHost host(filter);  // the key frame is filled under a host object
    ASSERT_EQ(filter.DoInitKeyFrame(), 0);
    filter.InitTrimSettings();
    filter.RestoreMTSequenceData(true);
    ASSERT_NE(filter.GetTrackerSequenceData(), nullptr);
    filter.GetTrackerSequenceData()->ExpandTrackerArray(filter.GetTrackerSequenceData()->mNumParts);
    f(filter, *filter.GetTrackerSequenceData());
  };
  hosted.dispatcher.UpdateParamsUI();
  AfterCommand() = nullptr;
  EXPECT_TRUE(ran);
}

}  // namespace trackertest
