// Trim ranges in parts and region sizes.
#include <gtest/gtest.h>

#include "tracker/TrackerTimeModel.h"

namespace {

using namespace tracker_time;

TEST(TrackerTimeModel, TrimRangesInFramesAndFields) {
  EXPECT_EQ(LastTrackingPart(1, 100, 1000), 99u);
  EXPECT_EQ(LastTrackingPart(2, 100, 1000), 198u);
  EXPECT_FALSE(IsPartTrimmed(2, 0, 100, 200));  // the looser bound
  EXPECT_TRUE(IsPartTrimmed(2, 0, 100, 201));
  EXPECT_TRUE(IsPartTrimmed(2, 10, 100, 19));
  EXPECT_EQ(FirstTrackingPart(2, 10), 20u);
  EXPECT_EQ(LastTrackingPart(1, 30000, 250), 250u);  // the default clamps to the layer
  // End Tracking Frame 0 compares unsigned: the layer length, yet every later part is trimmed.
  EXPECT_EQ(LastTrackingPart(1, 0, 250), 250u);
  EXPECT_TRUE(IsPartTrimmed(1, 0, 0, 1));
}

TEST(TrackerTimeModel, RegionSizesAndTheirInverse) {
  EXPECT_EQ(ComputeTrackerRegionSize(3, 1080), 22);
  EXPECT_EQ(ComputeInverseTrackerRegionSize(22, 1080), 3);
  EXPECT_EQ(ComputeTrackerRegionSize(3, 1920), 38);  // half of the default 77-pixel target
  EXPECT_EQ(ComputeTrackerRegionSize(50, 1080), 275);
}

}  // namespace
