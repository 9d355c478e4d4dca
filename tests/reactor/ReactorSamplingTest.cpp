// Samplers, their combinations, the per-frame sample cache, the falloff shapes and the apply
// modes, on handmade graphs and on scripted audio whose frames are either a loud tone or
// silence.
#include <gtest/gtest.h>

#include <vector>

#include "ReactorTestSignals.h"
#include "reactor/AudioReactor.h"
#include "reactor/FFTWOp.h"

namespace {

using namespace GEN2;
using reactor_test::DefaultFormat;
using reactor_test::Tone;

// A sampler covers the graph entries from its second field up to, but not including, its third.
// Each entry is measured as (entry - floor) / height, with the floor and height in the fourth and
// fifth fields.
TEST(ReactorSamplers, KindsReadTheirBoxes) {
  const float graph[8] = {0.0f, 0.2f, 0.6f, 1.0f, 0.4f, 0.0f, 0.0f, 0.9f};
  struct Case {
    ReactorSampler sampler;
    float expected;
  };
  // For the box 1 to 4 with floor 0.3 and height 0.5, the entries 0.2, 0.6 and 1.0 measure -0.2,
  // 0.6 and 1.4. Box Percentage limits each to 0 to 1 and averages them, (0 + 0.6 + 1) / 3, while
  // Max Frequency takes the largest, 1.4. Toggle asks whether an entry lies strictly above the
  // floor, so a floor of 1.0 gives 0. The clipped box 6 to 100 still divides by its full width of
  // 94.
  const Case cases[] = {
      {{1, 1, 4, 0.3f, 0.5f, kSamplerBoxPercentage}, (0.6f + 1.0f) / 3.0f},
      {{1, 1, 4, 0.3f, 0.5f, kSamplerMaxFrequency}, 1.4f},  // not limited to 1
      {{1, 5, 7, 0.3f, 0.5f, kSamplerMaxFrequency}, 0.0f},  // at least 0
      {{1, 1, 4, 0.3f, 0.5f, kSamplerToggle}, 1.0f},
      {{1, 1, 4, 1.0f, 0.5f, kSamplerToggle}, 0.0f},
      {{1, 1, 4, 0.3f, 0.0f, kSamplerBoxPercentage}, 0.0f},  // no height
      {{1, 1, 4, 0.3f, 0.0f, kSamplerMaxFrequency}, 0.0f},
      {{1, 1, 4, 0.3f, 0.0f, kSamplerToggle}, 0.0f},
      {{1, 4, 4, 0.3f, 0.5f, kSamplerBoxPercentage}, 0.0f},  // no width
      {{1, 1, 4, 0.3f, 0.5f, 3}, 0.0f},                      // unknown kind
      {{}, 0.0f},                                             // unset record
      {{1, 6, 100, 0.5f, 0.5f, kSamplerBoxPercentage}, 0.8f / 94.0f},  // clipped to the graph
      {{1, -50, 2, 0.1f, 0.5f, kSamplerMaxFrequency}, 0.2f},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_FLOAT_EQ(ReadSampler(cases[i].sampler, graph, 8), cases[i].expected) << "case " << i;
}

// Codes 1 to 3 read a single sampler, 4 to 7 average, 8 to 11 take the largest and 12 to 15 the
// smallest. Within each of these groups of four the order is AB, AC, BC, ABC: code 6 averages B
// and C, (0.5 + 0.8) / 2 = 0.65. Code 0 and codes outside the table give 0.
TEST(ReactorSamplers, CombinationsFollowTheTable) {
  const float values[3] = {0.2f, 0.5f, 0.8f};
  const float expected[18] = {0.0f, 0.2f, 0.5f, 0.8f, 0.35f, 0.5f, 0.65f, 0.5f, 0.5f,
                              0.8f, 0.8f, 0.8f, 0.2f, 0.2f, 0.5f, 0.2f, 0.0f, 0.0f};
  const bool reads[16][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1},
                             {0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1},
                             {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  for (int sampler = 0; sampler < 18; ++sampler) {
    EXPECT_FLOAT_EQ(CombineSamplers(sampler, values), expected[sampler]) << "combination " << sampler;
    bool used[3] = {false, false, false};
    DetermineWhichSamplersAreUsed(used, sampler);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(used[i], sampler < 16 && reads[sampler][i]) << "combination " << sampler << " sampler " << i;
  }
  EXPECT_EQ(CombineSamplers(-1, values), 0.0f);
  // The function only sets flags, so a caller has to pass an array that starts out false.
  bool set[3] = {true, true, true};
  DetermineWhichSamplersAreUsed(set, kUseSamplerA);  // never clears
  EXPECT_TRUE(set[1] && set[2]);
}

// One second of audio at 60 frames of exactly one transform each: frame f (f >= 1) reads
// block 60 - f, which holds a loud tone when `loud(f)` and silence otherwise; frame 0 lies at
// the end of the samples and reads silence. Sampler A toggles on any graph entry above 0.
class ScriptedReactor {
 public:
  // The 60 x 2048 samples are declared to last one second, so a step of 1/60 s is exactly one
  // block. Counting back from the reference time 1.0, frame 10 starts at sample 50 x 2048 =
  // 102400.
  template <class Loud>
  explicit ScriptedReactor(Loud loud, float falloffTime = 0.5f, int32_t falloffMode = kFalloffLinear) {
    constexpr int kBlock = 2048;
    mSamples.assign(60 * kBlock, 0.0f);
    const std::vector<float> tone = Tone(kBlock, 10.0, kBlock, 0.5);
    // Starts at 1 because frame 0 would be copied to block 60, past the end of the buffer. Block 0
    // is not written either and stays silent.
    for (int f = 1; f < 60; ++f)
      if (loud(f)) std::copy(tone.begin(), tone.end(), mSamples.begin() + (60 - f) * kBlock);
    mFormat = DefaultFormat();
    // The format borrows this buffer, so it and its copies are usable only while the script object
    // lives.
    mFormat.samples = mSamples.data();
    mFormat.numSamples = int32_t(mSamples.size());
    mFormat.duration = 1.0f;
    mFormat.referenceTime = 1.0f;
    mFormat.smoothRadius = 0.0f;
    for (int slot = 0; slot < 3; ++slot) {
      mFormat.falloffMode[slot] = falloffMode;
      mFormat.falloffTime[slot] = falloffTime;
    }
    mFormat.samplers[0] = {1, 0, 32, 0.0f, 1.0f, kSamplerToggle};
  }
  AudioReactor::AudioDataFormat mFormat;
  std::vector<float> mSamples;
};

// Builds a new reactor on each call, so changes to the format take effect and no cached sample
// carries over. With a base value of 1 the output is the level itself.
float Level(const AudioReactor::AudioDataFormat& format, float timeOffset = 0.0f) {
  AudioReactor reactor(format, true);
  AudioOutputParams request;
  request.baseValue = 1.0f;
  request.sampler = kUseSamplerA;
  request.timeOffset = timeOffset;
  return reactor.GetReactorOutputValue(request);
}

// A falloff of 0.5 s at 60 frames per second is 30 frames, so the peak at frame 10 lies at x =
// 1/3. Linear weighs it by 1 - x = 2/3, the hard quadratic by (1 - x)^2 = 4/9 and the soft one by
// 1 - x^2 = 8/9. Sustain keeps the full peak, the build-up shapes add 1/30 per loud frame, and
// Immediate sees only the silent frame 0.
TEST(ReactorFalloff, OnePeakTenFramesBackFadesByShape) {
  ScriptedReactor script([](int f) { return f == 10; });
  struct Case {
    int32_t mode;
    float expected;
  };
  const Case cases[] = {{kFalloffImmediate, 0.0f},     {kFalloffLinear, 2.0f / 3.0f},
                        {kFalloffQuadraticHard, 4.0f / 9.0f}, {kFalloffQuadraticSoft, 8.0f / 9.0f},
                        {kFalloffSustain, 1.0f},       {kFalloffBuildUpToMax, 1.0f / 30.0f},
                        {kFalloffBuildUpIndefinitely, 1.0f / 30.0f}};
  for (const Case& c : cases) {
    script.mFormat.falloffMode[0] = c.mode;
    EXPECT_NEAR(Level(script.mFormat), c.expected, 1e-5) << "shape " << c.mode;
  }
  // The curve shape weighs frame j by the slot's curve at j / n; a falling line gives Linear.
  script.mFormat.falloffMode[0] = kFalloffCurve;
  script.mFormat.falloffCurve[0].Init(kCurveFalling);
  // The expected value is asked of the curve itself, so the check does not depend on the exact
  // form of the falling preset.
  EXPECT_NEAR(Level(script.mFormat), script.mFormat.falloffCurve[0].InterpolatedValueNorm(1.0f / 3.0f), 1e-6);
  // The time offset moves the first history frame: the peak is then the newest frame.
  script.mFormat.falloffMode[0] = kFalloffLinear;
  EXPECT_NEAR(Level(script.mFormat, 10.0f / 60.0f), 1.0f, 1e-6);
}

// A falloff of one and a half frames leaves only frame 0, which is silent. If frame 1 were read as
// well, Sustain would return 1.
TEST(ReactorFalloff, ShortFalloffReadsOneFrame) {
  ScriptedReactor script([](int f) { return f == 1; }, 1.5f / 60.0f);
  for (int32_t mode : {kFalloffLinear, kFalloffSustain}) {
    script.mFormat.falloffMode[0] = mode;
    EXPECT_EQ(Level(script.mFormat), 0.0f) << "shape " << mode;
  }
}

// Each loud frame adds 1/30. The indefinite shape also counts frames older than the 30-frame
// falloff time: 59 loud frames give 59/30, about 1.97.
TEST(ReactorFalloff, BuildUpToMaxStopsAtOneAndIndefinitelyExceedsIt) {
  ScriptedReactor script([](int) { return true; });  // frames 1..59 loud, frame 0 silent
  script.mFormat.falloffMode[0] = kFalloffBuildUpToMax;
  // The transform counter keeps running, so tests compare differences and not totals.
  const int64_t before = FrequencyTransformsRun();
  EXPECT_EQ(Level(script.mFormat), 1.0f);
  EXPECT_LT(FrequencyTransformsRun() - before, 60);  // the summing stopped early
  script.mFormat.falloffMode[0] = kFalloffBuildUpIndefinitely;
  EXPECT_NEAR(Level(script.mFormat), 59.0f / 30.0f, 1e-4);
}

// With base 4 and span 3, mode 0 gives base x level, mode 1 base x (1 - level) and mode 2 base +
// span x level, so 7 at level 1. Mode 3 gives the same as mode 0 at level 1. The immediate falloff
// makes the level that of the one frame the time offset selects.
TEST(ReactorOutput, ApplyModes) {
  ScriptedReactor script([](int f) { return f == 1; }, 0.0f, kFalloffImmediate);
  AudioReactor reactor(script.mFormat, true);
  struct Case {
    int32_t applyMode;
    float timeOffset;  // 1/60: a loud frame (level 1), 0: silence (level 0)
    float expected;
  };
  const Case cases[] = {{0, 1.0f / 60.0f, 4.0f}, {1, 1.0f / 60.0f, 0.0f}, {2, 1.0f / 60.0f, 7.0f},
                        {3, 1.0f / 60.0f, 4.0f}, {0, 0.0f, 0.0f},         {1, 0.0f, 4.0f},
                        {2, 0.0f, 4.0f}};
  for (const Case& c : cases) {
    AudioOutputParams request;
    request.baseValue = 4.0f;
    request.span = 3.0f;
    request.applyMode = c.applyMode;
    request.sampler = kUseSamplerA;
    request.timeOffset = c.timeOffset;
    EXPECT_FLOAT_EQ(reactor.GetReactorOutputValue(request), c.expected)
        << "mode " << c.applyMode << " offset " << c.timeOffset;
  }
}

// Covers a single sample, a count without a sample pointer and a zero duration. Each reads as
// level 1, not 0, so the inverting mode 1 turns the base of 2 into 2 x (1 - 1) = 0.
TEST(ReactorOutput, WithoutUsableAudioTheLevelIsFull) {
  const float one = 1.0f;
  AudioReactor::AudioDataFormat formats[3] = {DefaultFormat(), DefaultFormat(), DefaultFormat()};
  formats[0].samples = &one;
  formats[0].numSamples = 1;
  formats[0].duration = 1.0f;
  formats[1].numSamples = 100;  // no samples at all
  formats[1].duration = 1.0f;
  const std::vector<float> tone = Tone(4096, 10.0, 2048, 0.5);
  formats[2].samples = tone.data();
  formats[2].numSamples = 4096;
  formats[2].duration = 0.0f;
  for (const auto& format : formats) {
    AudioReactor reactor(format, true);
    EXPECT_EQ(reactor.SampleValue(kUseSamplerA, 3), 1.0f);
    AudioOutputParams request;
    request.baseValue = 2.0f;
    request.applyMode = 1;
    EXPECT_EQ(reactor.GetReactorOutputValue(request), 0.0f);
  }
}

// A cached reading is found by frame and combination together, so frame 5 costs a second transform
// when asked for under another combination.
TEST(ReactorSampleCache, OneTransformPerFrameAndCombination) {
  ScriptedReactor script([](int f) { return f % 2 == 1; });
  AudioReactor reactor(script.mFormat, true);
  const int64_t before = FrequencyTransformsRun();
  const float first = reactor.SampleValue(kUseSamplerA, 5);
  EXPECT_EQ(reactor.SampleValue(kUseSamplerA, 5), first);
  EXPECT_EQ(FrequencyTransformsRun() - before, 1);
  reactor.SampleValue(kUseMaxAB, 5);  // another combination is another reading
  EXPECT_EQ(FrequencyTransformsRun() - before, 2);
  // Negative frames are frame 0.
  reactor.SampleValue(kUseSamplerA, 0);
  reactor.SampleValue(kUseSamplerA, -4);
  EXPECT_EQ(FrequencyTransformsRun() - before, 3);
}

// The size is tested before a sample is looked up or added. At frame 5000 the cache holds 5000
// entries, which is not above the limit, so it grows to 5001; the next call finds it over the
// limit and empties it.
TEST(ReactorSampleCache, IsEmptiedAboveFiveThousandEntries) {
  AudioReactor::AudioDataFormat format = DefaultFormat();
  const std::vector<float> tone = Tone(64, 3.0, 64, 0.5);
  format.samples = tone.data();
  format.numSamples = 64;
  format.duration = 1.0f;
  format.fftSize = 64;
  format.lowBin = 1;
  // A transform of 64 samples has 64 / 2 + 1 = 33 outputs, so the band has to end within them.
  format.highBin = 30;
  AudioReactor reactor(format, true);
  for (int f = 0; f <= 5000; ++f) reactor.SampleValue(kUseSamplerA, f);
  EXPECT_EQ(reactor.SampleCacheSize(), 5001u);
  const int64_t before = FrequencyTransformsRun();
  reactor.SampleValue(kUseSamplerA, 0);  // cached, but the cache is emptied instead of searched
  EXPECT_EQ(FrequencyTransformsRun() - before, 1);
  EXPECT_EQ(reactor.SampleCacheSize(), 1u);
}

// The samples are interleaved, so seven values make 7 / 2 = 3 whole pairs. Channel 0 keeps 1, 2, 3
// and channel 1 keeps -1, -2, -3, each in a buffer apart from the caller's.
TEST(ReactorSamples, StereoKeepsOneChannelInItsOwnCopy) {
  std::vector<float> stereo = {1, -1, 2, -2, 3, -3, 4};  // odd count: the last value is dropped
  for (int channel = 0; channel < 2; ++channel) {
    AudioReactor::AudioDataFormat format = DefaultFormat();
    format.samples = stereo.data();
    format.numChannels = 2;
    format.channelIndex = channel;
    format.numSamples = 7;
    AudioReactor reactor(format, true);
    ASSERT_EQ(reactor.Format().numSamples, 3);
    ASSERT_NE(reactor.Format().samples, stereo.data());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(reactor.Format().samples[i], float((i + 1) * (channel == 0 ? 1 : -1)));
  }
}

// Converting a float outside the integer range to an integer is undefined in C++, so such times
// have to be limited before they become sample positions. A toggle sampler can only answer 0 or 1,
// and either is accepted here.
TEST(ReactorSamples, FarAndNonFiniteTimesReadSilenceWithoutOverflow) {
  ScriptedReactor script([](int) { return true; }, 0.0f, kFalloffImmediate);
  for (const float reference : {1e30f, -1e30f, std::numeric_limits<float>::infinity()}) {
    AudioReactor::AudioDataFormat format = script.mFormat;
    format.referenceTime = reference;
    AudioReactor reactor(format, true);
    const float level = reactor.SampleValue(kUseSamplerA, 1);
    EXPECT_TRUE(level == 0.0f || level == 1.0f) << reference;
  }
  AudioReactor reactor(script.mFormat, true);
  AudioOutputParams request;
  request.baseValue = 1.0f;
  request.sampler = kUseSamplerA;
  request.timeOffset = 1e30f;  // the first history frame saturates to a time before the start
  // Frame 60 falls on block 0, which the script leaves silent.
  EXPECT_EQ(reactor.GetReactorOutputValue(request), reactor.SampleValue(kUseSamplerA, 60));
}

}  // namespace
