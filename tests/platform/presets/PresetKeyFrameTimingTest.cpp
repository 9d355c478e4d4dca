/*
 * Checks the arithmetic that takes preset key frames from stored fractions to host times and
 * values. NormaliseKeyFrameTimes rewrites the times in place as 0..1 over their own run and leaves
 * the length of that run in mDurationFactor. KeyFrameHostTime then places such a fraction on the
 * layer, at its own pace or stretched. The tests share no state, and their expected numbers can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/presets/PresetKeyFrameTiming.h"

namespace {

using namespace krv::presets;

// Gives one slider record a key frame per time, in the order listed. The setter comes first
// because Records()[0] needs a record to exist.
PresetRecordSet WithKeyTimes(std::initializer_list<double> times) {
  PresetRecordSet preset;
  preset.SetSliderValue(1, "A", 0, kTypeSlider);
  for (double t : times) {
    KeyFrameData key;
    key.time = t;
    preset.Records()[0].keyFrames.push_back(key);
  }
  return preset;
}

TEST(PresetKeyFrameTiming, TimesBecomeFractionsOfTheirRun) {
  // Key frames at 1 s and 3 s of a 10 s effect.
  PresetRecordSet preset = WithKeyTimes({0.3, 0.1});
  preset.mDuration = 10.0;
  NormaliseKeyFrameTimes(preset);
  // The times are listed backwards, so the run must be found by value, not position: 0.3 - 0.1 =
  // 0.2, which is 2 s of 10 s, and 0.3 becomes 0.2 / 0.2 = 1.
  EXPECT_NEAR(preset.mDuration * preset.mDurationFactor, 2.0, 1e-6);
  EXPECT_NEAR(preset.Records()[0].keyFrames[0].time, 1.0, 1e-6);
  EXPECT_NEAR(preset.Records()[0].keyFrames[1].time, 0.0, 1e-6);

  // A lone key frame has a run of length zero, which must give 0 and not a division by zero.
  PresetRecordSet single = WithKeyTimes({0.4});
  NormaliseKeyFrameTimes(single);
  EXPECT_EQ(single.Records()[0].keyFrames[0].time, 0.0);
  EXPECT_EQ(single.mDurationFactor, 0.0);
}

TEST(PresetKeyFrameTiming, KeyFramesAllAfterTheLayerEndNormaliseFromTheirOwnStart) {
  PresetRecordSet preset = WithKeyTimes({1.2, 1.5, 1.8});
  NormaliseKeyFrameTimes(preset);
  // 1.8 - 1.2 = 0.6 and (1.5 - 1.2) / 0.6 = 0.5. A search for the minimum that started at 1.0
  // would fail here.
  EXPECT_NEAR(preset.mDurationFactor, 0.6, 1e-6);
  EXPECT_NEAR(preset.Records()[0].keyFrames[0].time, 0.0, 1e-6);
  EXPECT_NEAR(preset.Records()[0].keyFrames[1].time, 0.5, 1e-6);
  EXPECT_NEAR(preset.Records()[0].keyFrames[2].time, 1.0, 1e-6);
}

TEST(PresetKeyFrameTiming, PlacementAtPaceOrStretched) {
  // 25 frames per second, visible from 5 s for 10 s.
  KeyFramePlacement layer{.timeScale = 25, .currentTime = 0, .visibleStart = 125, .visibleLength = 250,
                          .frameStep = 1};
  const PresetImportOptions atPace{.stretch = false, .atCurrentFrame = false};
  EXPECT_EQ(KeyFrameHostTime(0.0, 2.0, atPace, layer), 125);
  // 1.0 of 2 s at 25 units per second is 50, and 125 + 50 = 175.
  EXPECT_EQ(KeyFrameHostTime(1.0, 2.0, atPace, layer), 175);
  const PresetImportOptions stretched{.stretch = true, .atCurrentFrame = false};
  EXPECT_EQ(KeyFrameHostTime(0.0, 2.0, stretched, layer), 125);
  // A stretched run ends one frame step before the layer does: 125 + 250 - 1 = 374.
  EXPECT_EQ(KeyFrameHostTime(1.0, 2.0, stretched, layer), 374);
  // From the current frame when it lies within the layer.
  layer.currentTime = 200;
  const PresetImportOptions fromNow{.stretch = true, .atCurrentFrame = true};
  // Starting at 200 leaves the stretched end at 374.
  EXPECT_EQ(KeyFrameHostTime(1.0, 2.0, fromNow, layer), 374);
  EXPECT_EQ(KeyFrameHostTime(0.0, 2.0, fromNow, layer), 200);
  EXPECT_EQ(KeyFrameHostTime(0.5, 2.0, {.stretch = false, .atCurrentFrame = true}, layer), 225);
}

TEST(PresetKeyFrameTiming, HostileFractionsAndDurationsStayInRange) {
  const KeyFramePlacement layer{.timeScale = 30000, .currentTime = 0, .visibleStart = 0, .visibleLength = 300000,
                                .frameStep = 1001};
  const PresetImportOptions atPace{.stretch = false, .atCurrentFrame = false};
  const double inf = std::numeric_limits<double>::infinity();
  // Unusable fractions or durations give 0 here, while finite products beyond 32 bits saturate.
  EXPECT_EQ(KeyFrameHostTime(std::nan(""), 2.0, atPace, layer), 0);
  EXPECT_EQ(KeyFrameHostTime(inf, 2.0, atPace, layer), 0);
  EXPECT_EQ(KeyFrameHostTime(1.0, -50.0, atPace, layer), 0);
  EXPECT_EQ(KeyFrameHostTime(1.0, inf, atPace, layer), 0);
  EXPECT_EQ(KeyFrameHostTime(1e12, 1e12, atPace, layer), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(KeyFrameHostTime(-1e12, 1e12, atPace, layer), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(KeyFrameHostTime(1e300, 1.0, {.stretch = true, .atCurrentFrame = false}, layer),
            std::numeric_limits<int32_t>::max());
}

TEST(PresetKeyFrameTiming, SplineDefaults) {
  KeyFrameData both;
  both.in.temporalType = both.out.temporalType = kInterpSpline;
  both.in.timeHandle2 = 0.9;
  ApplySplineDefaults(both);
  EXPECT_EQ(both.in.temporalType, kInterpBezier);
  EXPECT_EQ(both.out.temporalType, kInterpBezier);
  // With splines on both sides the key gets the continuous flags and keeps its stored handles.
  EXPECT_EQ(both.flags, kKeyTemporalContinuous | kKeyTemporalAutoBezier);
  EXPECT_EQ(both.in.timeHandle2, 0.9);

  KeyFrameData outOnly;
  outOnly.out.temporalType = kInterpSpline;
  outOnly.out.timeHandle1 = 4.0;
  ApplySplineDefaults(outOnly);
  EXPECT_EQ(outOnly.out.temporalType, kInterpBezier);
  // With a spline on one side only, the stored 4.0 gives way to default handles and no flag is
  // set.
  EXPECT_EQ(outOnly.out.timeHandle1, 0.0);
  EXPECT_DOUBLE_EQ(outOnly.out.timeHandle2, 0.166666667);
  EXPECT_EQ(outOnly.in.temporalType, kInterpLinear);
  EXPECT_EQ(outOnly.flags, 0u);
}

TEST(PresetKeyFrameTiming, StoredValuesBecomeHostValues) {
  KeyFrameData key;
  key.values[0] = 0.5;
  key.values[1] = 0.25;
  key.values[2] = 2.0;
  key.intValue = 3;
  ControlValue value;
  value.alpha = 77;
  KeyFrameToControlValue(key, kTypeColor, 0, 0, value);
  EXPECT_EQ(value.red, 128);  // 0..1 components, not truncated to 0 or 1
  EXPECT_EQ(value.green, 64);
  EXPECT_EQ(value.blue, 255);
  EXPECT_EQ(value.alpha, 77);
  // 0.5 of 1920 pixels is 960, held as 16.16 fixed point.
  KeyFrameToControlValue(key, kTypePoint, 1920, 0, value);
  EXPECT_EQ(value.second, 960 * 65536);
  EXPECT_EQ(value.third, 0);  // no frame height
  KeyFrameToControlValue(key, kTypeAngle, 0, 0, value);
  EXPECT_EQ(value.second, 32768);
  key.values[0] = -1e20;
  KeyFrameToControlValue(key, kTypeFixSlider, 0, 0, value);
  EXPECT_EQ(value.second, std::numeric_limits<int32_t>::min());
  // A popup takes intValue, so the huge values[0] has no effect.
  KeyFrameToControlValue(key, kTypePopup, 0, 0, value);
  EXPECT_EQ(value.first, 3);
}

}  // namespace
