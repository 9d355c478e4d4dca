// Where a drop shadow falls and how far the output grows: the frame scale, the enlarged
// frame worked out by hand for full and half resolution, wide pixels and fields, and damaged
// settings that must still give sizes without overflowing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "filters/threed/common/ShadowGeometry.h"
#include "shell/FilterShell.h"

namespace {

using shadow::FrameInputs;

TEST(ShadowGeometry, TheFrameScaleIsOneForTheReferenceFrameAndGrowsWithTheArea) {
  EXPECT_FLOAT_EQ(shadow::FrameScale(720, 486, 1, 1), 1.0f);
  EXPECT_NEAR(shadow::FrameScale(1920, 1080, 1, 1), 2.43432, 1e-5);
  // Half resolution hands half the pixels of the same full-resolution frame.
  EXPECT_FLOAT_EQ(shadow::FrameScale(360, 243, 0.5f, 0.5f), 1.0f);
}

TEST(ShadowGeometry, TheOutputGrowsByTheOffsetAndTheBloomMargins) {
  const struct {
    const char* name;
    int width, height;
    FrameInputs in;
    int outWidth, outHeight, originX, originY;
  } cases[] = {
      // dx = 4, dy = -4: one more pixel each, the source at the top left.
      {"default", 720, 486, {}, 725, 491, 0, 0},
      // u = 2.43432: dx 9, dy -9, margins 24 on every side.
      {"bloom 20 locked on HD", 1920, 1080, {.horizontalBloom = 20}, 1978, 1138, 24, 24},
      // Straight up: the source is pushed down by the growth.
      {"direction 0", 720, 486, {.direction = 0}, 720, 492, 0, 6},
      // To the left: the source is pushed right.
      {"direction 270", 720, 486, {.direction = 270}, 726, 486, 6, 0},
      {"distance 0", 720, 486, {.distance = 0}, 720, 486, 0, 0},
      // Half resolution: dx = floor(3.54 x 0.5 + 0.5) = 2, dy = -2.
      {"half resolution", 360, 243, {.downsampleX = 0.5f, .downsampleY = 0.5f}, 363, 246, 0, 0},
      // Pixels twice as wide: dx = floor(3.54 / 2 + 0.5) = 2.
      {"pixel aspect 2", 720, 486, {.pixelAspect = 2}, 723, 491, 0, 0},
      // Fields divide by the field aspect: dy = floor(-7.07 + 0.5) = -7.
      {"fields", 720, 486, {.fieldAspectY = 0.5f}, 725, 494, 0, 0},
      // Unlocked: the vertical bloom alone gives vertical margins (trunc(0.5 x 10 + 0.5) = 5).
      {"vertical bloom unlocked", 720, 486, {.verticalBloom = 10, .lockBloom = false}, 725, 501, 0, 5},
      // Locked: "Vertical Bloom" is ignored.
      {"vertical bloom locked", 720, 486, {.verticalBloom = 10}, 725, 491, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrameSetupData frame;
    frame.width = c.width;
    frame.height = c.height;
    shadow::EnlargeFrame(frame, c.in);
    EXPECT_EQ(frame.width, c.outWidth);
    EXPECT_EQ(frame.height, c.outHeight);
    EXPECT_EQ(frame.originX, c.originX);
    EXPECT_EQ(frame.originY, c.originY);
  }
}

TEST(ShadowGeometry, DamagedSettingsStillGiveSizes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (FrameInputs in : {FrameInputs{.direction = nan}, FrameInputs{.distance = nan},
                         FrameInputs{.horizontalBloom = nan}, FrameInputs{.distance = inf},
                         FrameInputs{.distance = 4000, .horizontalBloom = 1000},
                         FrameInputs{.horizontalBloom = 1e30f, .verticalBloom = -1e30f, .lockBloom = false}}) {
    FrameSetupData frame;
    frame.width = 1920;
    frame.height = 1080;
    shadow::EnlargeFrame(frame, in);
    EXPECT_GE(frame.width, 1920);
    EXPECT_GE(frame.originX, 0);
    EXPECT_GE(frame.originY, 0);
  }
  FrameSetupData empty;
  shadow::EnlargeFrame(empty, {});
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, 0);
}

TEST(ShadowGeometry, CapsKeepTheSign) {
  EXPECT_EQ(shadow::CapMagnitude(-5000.0f, 720), -720.0f);
  EXPECT_EQ(shadow::CapMagnitude(5000.0f, 486), 486.0f);
  EXPECT_EQ(shadow::CapMagnitude(-3.5f, 720), -3.5f);
  EXPECT_EQ(shadow::CapMagnitude(std::numeric_limits<float>::quiet_NaN(), 720), 0.0f);
}

}  // namespace
