// The arithmetic of the reactor's outputs, against hand-worked values: the band and transform
// length, the ends a target is driven between, one slot's value per output range and effect,
// the valid-range limit and the propagation proportion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ReactorTestSignals.h"
#include "reactor/ReactorOutputMath.h"

namespace {

using namespace GEN2;

TEST(ReactorBandTest, LengthsAndBinsForTheResolutionsAndBands) {
  struct Case {
    int32_t n;
    float lo, hi;
    int32_t m, low, high;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {32, 20.0f, 2000.0f, 2048, 1, 92},                // the defaults: bins 1 to 91
      {1024, 20.0f, 20000.0f, 8192, 4, 3715},           // 20000 / 5.383 = 3715.2
      {1024, 0.0f, 20.0f, 8388608, 1, 3804},            // eleven doublings
      {1024, 0.0f, 10.0f, 1 << 24, 1, 3804},            // twelve: the limit
      {1024, 0.0f, 1.0f, 1 << 24, 1, 380},              // stays at the limit
      {1024, 0.0f, 0.001f, 1 << 24, 1, 0},              // no bin below Max Freq
      {32, 0.0f, 30000.0f, 128, 1, 65},                 // above half the rate: all outputs
      {32, -5.0f, 2000.0f, 2048, 0, 92},                // a negative Min Freq starts at 0
      {32, 2000.0f, 2000.0f, 0, 0, 0},                  // Min at Max
      {32, 2500.0f, 2000.0f, 0, 0, 0},
      {32, nan, 2000.0f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ReactorBand band;
    const bool built = ComputeReactorBand(c.n, 44100.0f, c.lo, c.hi, band);
    EXPECT_EQ(built, c.m != 0 && c.high > c.low) << c.n << " " << c.lo << " " << c.hi;
    if (!built) continue;
    EXPECT_EQ(band.fftSize, c.m) << c.hi;
    EXPECT_EQ(band.lowBin, c.low) << c.hi;
    EXPECT_EQ(band.highBin, c.high) << c.hi;
    EXPECT_FLOAT_EQ(band.binWidth, 44100.0f / float(c.m));
    // Independent check of the band's ends.
    EXPECT_GT(float(band.lowBin) * band.binWidth, c.lo);
    if (band.lowBin > 0) EXPECT_LE(float(band.lowBin - 1) * band.binWidth, c.lo);
    if (band.highBin < band.fftSize / 2 + 1) EXPECT_GT(float(band.highBin + 1) * band.binWidth, c.hi);
  }
}

TEST(ReactorTargetRangeTest, AnglesCoordinatesAndSliders) {
  const ReactorTargetRange angle = ReactorTargetRangeFor(1, -360.0f, 360.0f);
  EXPECT_EQ(angle.minEnd, -180.0f);
  EXPECT_EQ(angle.maxEnd, 180.0f);
  EXPECT_FALSE(angle.centred);
  for (uint8_t type : {uint8_t(2), uint8_t(3)}) {
    const ReactorTargetRange point = ReactorTargetRangeFor(type, -1.5f, 2.0f);  // -200, 150
    EXPECT_EQ(point.minEnd, -50.0f);
    EXPECT_EQ(point.maxEnd, 50.0f);
    EXPECT_EQ(point.scale, 100.0f);
    EXPECT_TRUE(point.centred);
  }
  const ReactorTargetRange slider = ReactorTargetRangeFor(0, -1000.0f, 1000.0f);
  EXPECT_EQ(slider.minEnd, -1000.0f);
  EXPECT_EQ(slider.maxEnd, 1000.0f);
  EXPECT_EQ(slider.scale, 1.0f);
}

TEST(ReactorTargetRangeTest, TheValidRangeLimitKeepsTheOldValueForNonFiniteResults) {
  EXPECT_EQ(LimitReactorOutput(700.0f, 3.0f, 0.0f, 500.0f), 500.0f);
  EXPECT_EQ(LimitReactorOutput(-7.0f, 3.0f, 0.0f, 500.0f), 0.0f);
  EXPECT_EQ(LimitReactorOutput(42.0f, 3.0f, 0.0f, 500.0f), 42.0f);
  EXPECT_EQ(LimitReactorOutput(std::numeric_limits<float>::quiet_NaN(), 3.0f, 0.0f, 500.0f), 3.0f);
  EXPECT_EQ(LimitReactorOutput(std::numeric_limits<float>::infinity(), 3.0f, 0.0f, 500.0f), 3.0f);
}

// A reactor whose level for slot 0 is fixed: without samples every frame reads 1, with
// silence 0.
struct FixedLevelReactor {
  explicit FixedLevelReactor(bool full, int32_t range = 0, int32_t effect = 0, float strength = 1.0f,
                             float outMin = 0.0f, float outMax = 100.0f) {
    format = reactor_test::DefaultFormat();
    if (!full) {
      silence.assign(8192, 0.0f);
      format.samples = silence.data();
      format.numSamples = int32_t(silence.size());
      format.duration = 8192.0f / 44100.0f;
    }
    format.samplers[0] = {1, 0, 32, 0.0f, 1.0f, kSamplerBoxPercentage};
    ReactorOutputSlot& slot = format.outputSlots[0];
    slot.outputRange = range;
    slot.effect = effect;
    slot.strength = strength;
    slot.outputMin = outMin;
    slot.outputMax = outMax;
    reactor = std::make_unique<AudioReactor>(format, true);
  }
  float Apply(float value, bool centred = false, float scale = 1.0f, float minEnd = -50.0f, float maxEnd = 80.0f) {
    CalculateAudioOutput(value, *reactor, 0, centred, scale, minEnd, maxEnd);
    return value;
  }
  std::vector<float> silence;
  AudioReactor::AudioDataFormat format;
  std::unique_ptr<AudioReactor> reactor;
};

TEST(CalculateAudioOutputTest, EveryOutputRangeAtLevelsZeroAndOne) {
  // Replace at full strength gives lo + L (hi - lo): lo at level 0, hi at level 1.
  const float v = 20.0f, mn = -50.0f, mx = 80.0f;
  const float ends[11][2] = {{0, 100}, {0, v}, {v, 0}, {0, mx}, {mx, 0}, {mn, mx},
                             {mx, mn}, {v, mx}, {mx, v}, {v, mn}, {mn, v}};
  for (int range = 0; range < 11; ++range) {
    EXPECT_FLOAT_EQ(FixedLevelReactor(false, range).Apply(v), ends[range][0]) << range;
    EXPECT_FLOAT_EQ(FixedLevelReactor(true, range).Apply(v), ends[range][1]) << range;
  }
  EXPECT_FLOAT_EQ(FixedLevelReactor(true, 11).Apply(v), v);  // unknown: 0 to the value
  EXPECT_FLOAT_EQ(FixedLevelReactor(false, 11).Apply(v), 0.0f);
}

TEST(CalculateAudioOutputTest, EffectsAndStrength) {
  // "Custom" 0 to 100, "Add to Value" at 100 %: adds level x 100.
  EXPECT_FLOAT_EQ(FixedLevelReactor(true, 0, 1).Apply(30.0f), 130.0f);
  EXPECT_FLOAT_EQ(FixedLevelReactor(false, 0, 1).Apply(30.0f), 30.0f);
  EXPECT_FLOAT_EQ(FixedLevelReactor(true, 0, 2, 0.5f).Apply(30.0f), -20.0f);
  // "Replace Value" at strength 0 keeps the value; at 50 % goes half way.
  EXPECT_FLOAT_EQ(FixedLevelReactor(true, 0, 0, 0.0f).Apply(30.0f), 30.0f);
  EXPECT_FLOAT_EQ(FixedLevelReactor(true, 0, 0, 0.5f).Apply(30.0f), 65.0f);
  EXPECT_FLOAT_EQ(FixedLevelReactor(true, 0, 7).Apply(30.0f), 100.0f);  // unknown effect: r
}

TEST(CalculateAudioOutputTest, IntermediateLevelsFollowTheReactorsOwnLevel) {
  // A tone gives a level strictly between 0 and 1; replace at 100 % lands at lo + L (hi - lo).
  std::vector<float> tone = reactor_test::Tone(8192, 40.0, 2048, 0.02);
  AudioReactor::AudioDataFormat format = reactor_test::DefaultFormat();
  format.samples = tone.data();
  format.numSamples = int32_t(tone.size());
  format.duration = 8192.0f / 44100.0f;
  format.samplers[0] = {1, 0, 32, 0.0f, 1.0f, kSamplerBoxPercentage};
  format.outputSlots[0] = {1, 0, 0, 10.0f, 110.0f, 1.0f, 0, 0.0f};
  AudioReactor reactor(format, true);
  AudioOutputParams level;
  level.baseValue = 1.0f;
  level.sampler = kUseSamplerA;
  const float L = reactor.GetReactorOutputValue(level);
  ASSERT_GT(L, 0.0f);
  ASSERT_LT(L, 1.0f);
  float value = 3.0f;
  CalculateAudioOutput(value, reactor, 0, false, 1.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(value, 10.0f + L * 100.0f);
}

TEST(CalculateAudioOutputTest, PointCoordinatesMoveAboutTheCentreAndAnglesStayWithinHalfATurn) {
  const ReactorTargetRange point = ReactorTargetRangeFor(2, -1.5f, 2.0f);
  // "Min to Max", "Add to Value", 100 %: 0.5 goes to 0 at level 0 and to 1 at level 1.
  EXPECT_FLOAT_EQ(FixedLevelReactor(false, 5, 1).Apply(0.5f, true, 100.0f, point.minEnd, point.maxEnd), 0.0f);
  EXPECT_FLOAT_EQ(FixedLevelReactor(true, 5, 1).Apply(0.5f, true, 100.0f, point.minEnd, point.maxEnd), 1.0f);
  const ReactorTargetRange angle = ReactorTargetRangeFor(1, -360.0f, 360.0f);
  for (bool full : {false, true}) {
    const float driven = FixedLevelReactor(full, 5, 0).Apply(300.0f, false, 1.0f, angle.minEnd, angle.maxEnd);
    EXPECT_FLOAT_EQ(driven, full ? 180.0f : -180.0f);
  }
}

TEST(PropagationProportionTest, EveryKind) {
  float position[3] = {2.0f, -3.0f, 4.0f};
  float extent[3] = {10.0f, 20.0f, 40.0f};
  ReactorPropagation r;
  r.position = position;
  r.extent = extent;
  r.offset[0] = 3.0f;
  r.offset[1] = 6.0f;
  r.offset[2] = 8.0f;
  r.maxDistance = 10.0f;
  r.fixedProportion = 0.3f;
  const float distance = std::sqrt(29.0f) / 10.0f;
  struct Case {
    int32_t kind;
    float p;
  };
  const Case cases[] = {
      {0, 0.0f},          {1, 0.5f},          {2, 0.5f},          {3, 2.0f / 3.0f},    {4, 1.0f / 3.0f},
      {5, 3.0f / 20.0f},  {6, 17.0f / 20.0f}, {7, 0.5f},          {8, 0.5f},           {9, 0.7f},
      {10, 0.3f},         {11, 0.5f},         {12, 0.5f},         {13, distance},      {14, 1.0f - distance},
      {101, 0.3f},        {102, 0.7f},        {201, 0.7f},        {202, 0.3f},         {300, 0.3f},
      {16, 0.0f},         {-1, 0.0f},
  };
  for (const Case& c : cases) {
    r.kind = c.kind;
    EXPECT_NEAR(Internal_CalculatePropagationProportion(r), c.p, 1e-6f) << c.kind;
  }
}

TEST(PropagationProportionTest, SeedsMissingPositionsSwitchesAndLimits) {
  ReactorPropagation r;
  r.kind = 15;
  uint32_t seed = 1;
  r.seed = &seed;
  EXPECT_NEAR(Internal_CalculatePropagationProportion(r), 16838.0f / 32767.0f, 1e-6f);
  EXPECT_EQ(seed, 1103527590u);
  r.seed = nullptr;
  EXPECT_EQ(Internal_CalculatePropagationProportion(r), 0.0f);
  // Without a position p is 0, and the kinds that take 1 - p answer 1.
  r.kind = 1;
  EXPECT_EQ(Internal_CalculatePropagationProportion(r), 0.0f);
  r.kind = 2;
  EXPECT_EQ(Internal_CalculatePropagationProportion(r), 1.0f);
  float position[3] = {30.0f, -30.0f, 0.0f};
  float extent[3] = {10.0f, 10.0f, 10.0f};
  r.position = position;
  r.extent = extent;
  r.kind = 1;
  EXPECT_EQ(Internal_CalculatePropagationProportion(r), 1.0f);  // above 1: limited
  r.kind = 5;
  EXPECT_EQ(Internal_CalculatePropagationProportion(r), 0.0f);  // negative: 0
  r.switchedOff[0] = true;
  r.kind = 1;
  EXPECT_EQ(Internal_CalculatePropagationProportion(r), 0.0f);
  r.kind = 13;  // a zero largest distance
  EXPECT_EQ(Internal_CalculatePropagationProportion(r), 1.0f);
  r.kind = 3;  // a zero half extent over a zero coordinate: not a number, read as 0
  r.switchedOff[0] = false;
  position[0] = 0.0f;
  EXPECT_EQ(Internal_CalculatePropagationProportion(r), 0.0f);
}

}  // namespace
