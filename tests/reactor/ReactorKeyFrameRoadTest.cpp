// The Beat Reactor's road from a sound layer to the key frame through the test host: the
// sound asked for, the analysis settings, the samplers and the graph for the overlay, and the
// paths that leave the key frame as it was. Checkouts must balance on every path (the host
// reports any imbalance as a problem, which Finish checks).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ReactorOutputFixture.h"
#include "params/KeyFrame.h"
#include "params/ParamDescriptionOwner.h"
#include "reactor/ReactorKeyFrameOutput.h"
#include "testhost/OwnedWorld.h"

namespace reactortest {
namespace {

using namespace GEN2;

constexpr uint32_t kTimeScale = 2400;

// Two transform windows of M samples at 44100 Hz, in host units.
int32_t Windows(int64_t m) { return int32_t(2.0 * double(float(m) / 44100.0f) * kTimeScale); }

class ReactorKeyFrameRoad : public ReactorOutputTest {};

TEST_F(ReactorKeyFrameRoad, DefaultsAskForTwoWindowsAndTheLongestFalloffOfAnySlot) {
  Hosted hosted;
  // Slots B and C are unused, but their falloff still lengthens the span.
  hosted.Popup(kBRFalloff + 1, kFalloffLinear);
  hosted.Slider(kBRFalloffTime + 1, 0.5);
  hosted.Popup(kBRFalloff + 2, kFalloffSustain);
  hosted.Slider(kBRFalloffTime + 2, 0.25);
  const OutputRun run = Run(hosted, 2400);
  ASSERT_TRUE(run.built);
  EXPECT_EQ(run.format.fftSize, 2048);
  EXPECT_EQ(run.format.lowBin, 1);
  EXPECT_EQ(run.format.highBin, 92);
  EXPECT_EQ(run.format.graphSize, 32);
  EXPECT_FLOAT_EQ(run.format.binWidth, 44100.0f / 2048.0f);
  EXPECT_EQ(run.format.numChannels, 1);
  EXPECT_FLOAT_EQ(run.format.referenceTime, 1.0f);
  const auto requests = hosted.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const testhost::LayerAudioRequest& asked = requests[0];
  EXPECT_EQ(asked.mIndex, hosted.reactor.IndexOf(kBRHostSoundLayer));
  EXPECT_EQ(asked.mStart, 2400 - 1200);
  EXPECT_EQ(asked.mDuration, Windows(2048) + 1200);
  EXPECT_EQ(asked.mTimeScale, kTimeScale);
  EXPECT_EQ(asked.mRate, PF_UFixed(44100u << 16));
  EXPECT_EQ(asked.mBytesPerSample, 4);
  EXPECT_EQ(asked.mChannels, 1);
  EXPECT_EQ(asked.mFormat, PF_SIGNED_FLOAT);
  EXPECT_EQ(hosted.reactor.effect.Audio().Outstanding(), 0u);
  // The slider moved: "Custom" 0 to 100 added on top of 10.
  EXPECT_GT(run.after[1], run.before[1]);
  Finish(hosted.reactor);
}

TEST_F(ReactorKeyFrameRoad, TheTransformLengthGrowsAsMaxFreqFallsAndStopsAtTwoToThe24) {
  struct Case {
    int resolution;
    double minFreq, maxFreq;
    int64_t length;
  };
  for (const Case& c : {Case{5, 20.0, 20000.0, 8192}, Case{5, 0.0, 20.0, 8388608}, Case{5, 0.0, 10.0, 1 << 24},
                        Case{5, 0.0, 1.0, 1 << 24}}) {
    // Without sound the checkout comes back empty: the request shows the length, and the
    // long spans are never rendered.
    Hosted hosted(c.length > 8192 ? SilentLayer() : SoundLayer());
    hosted.Popup(kBRFrequencyResolution, c.resolution);
    hosted.Slider(kBRMinFrequency, c.minFreq);
    hosted.Slider(kBRMaxFrequency, c.maxFreq);
    const OutputRun run = Run(hosted);
    const auto requests = hosted.Requests();
    ASSERT_EQ(requests.size(), 1u) << c.maxFreq;
    EXPECT_EQ(requests[0].mDuration, Windows(c.length)) << c.maxFreq;
    EXPECT_EQ(run.built, c.length == 8192) << c.maxFreq;
    if (run.built) {
      EXPECT_EQ(run.format.fftSize, 8192);
      EXPECT_EQ(run.format.graphSize, 1024);
    } else {
      EXPECT_EQ(run.after[1], run.before[1]);
    }
    Finish(hosted.reactor);
  }
}

TEST_F(ReactorKeyFrameRoad, PathsWithoutAReactorLeaveTheKeyFrameAndBalanceTheirCheckouts) {
  {  // Min Freq at Max Freq: no band, nothing asked for.
    Hosted hosted;
    hosted.Slider(kBRMinFrequency, 500.0);
    hosted.Slider(kBRMaxFrequency, 500.0);
    const OutputRun run = Run(hosted);
    EXPECT_FALSE(run.built);
    EXPECT_EQ(run.after[1], run.before[1]);
    EXPECT_TRUE(hosted.Requests().empty());
    Finish(hosted.reactor);
  }
  {  // The group off: nothing checked out.
    Hosted hosted;
    hosted.Checkbox(kBREnable, false);
    const OutputRun run = Run(hosted);
    EXPECT_FALSE(run.built);
    EXPECT_EQ(run.after[1], run.before[1]);
    EXPECT_TRUE(hosted.Requests().empty());
    Finish(hosted.reactor);
  }
  {  // No samples come back: the handle is still checked in.
    Hosted hosted(SilentLayer());
    const OutputRun run = Run(hosted);
    EXPECT_FALSE(run.built);
    EXPECT_EQ(run.after[1], run.before[1]);
    EXPECT_EQ(hosted.Requests().size(), 1u);
    EXPECT_EQ(hosted.reactor.effect.Audio().Outstanding(), 0u);
    Finish(hosted.reactor);
  }
  {  // No sound layer chosen.
    HostedReactor bare(testhost::HostProfile::AfterEffects(13, 2), kMixedTargetsFilterId);
    ASSERT_EQ(bare.dispatcher.Setup(), 0);
    bare.effect.Params().SetCheckbox(bare.IndexOf(kBREnable), true);
    bare.effect.Params().SetPopup(bare.IndexOf(kBRApplyParameter), 2);
    bool built = true;
    OnRender() = [&](ReactorTestFilter& f) {
      ParamDescriptionOwner owner;
      InternalReactorParams params(&f, &owner, &f);
      bool skip = false;
      AudioReactor* reactor = Internal_CreateNewAudioReactor(params, *f.mDestination, &skip);
      built = reactor != nullptr;
      delete reactor;
    };
    {
      testhost::OwnedWorld out;
      EXPECT_EQ(bare.dispatcher.RenderLegacy(0, &out), 0);
    }
    OnRender() = nullptr;
    EXPECT_FALSE(built);
    EXPECT_TRUE(bare.effect.Audio().Requests().empty());
    Finish(bare);
  }
}

TEST_F(ReactorKeyFrameRoad, LeftOnlyDoublesTheSpanTheFalloffTimesAndDelaysAndMovesTheReference) {
  for (int channel : {1, 2}) {
    Hosted hosted;
    hosted.Popup(kBRChannel, channel);
    hosted.Popup(kBRFalloff, kFalloffLinear);
    hosted.Slider(kBRFalloffTime, 0.25);
    // Propagation has no control in any filter; the key frame can still ask for it.
    const OutputRun run = Run(hosted, 4800, [](ReactorTestFilter& f) {
      f.GetKeyFrame()->SetParamValue(kBRPropagationKind, ParameterValue::FromInt(1));
      f.GetKeyFrame()->SetParamValue(kBRPropagationDelay, ParameterValue::FromFloat(0.125f));
    });
    ASSERT_TRUE(run.built);
    const auto requests = hosted.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const int32_t span = Windows(2048) + 600 + 300;
    EXPECT_EQ(requests[0].mChannels, 2);
    EXPECT_EQ(requests[0].mStart, 4800 - 600 - 300);
    EXPECT_EQ(requests[0].mDuration, 2 * span);
    EXPECT_FLOAT_EQ(run.format.falloffTime[0], 0.5f);
    EXPECT_FLOAT_EQ(run.format.outputSlots[0].propagationDelay, 0.25f);
    EXPECT_EQ(run.format.outputSlots[0].propagationKind, 1);
    EXPECT_FLOAT_EQ(run.format.referenceTime, 2.0f + float(span) / float(kTimeScale));
    EXPECT_EQ(run.format.numChannels, 2);
    EXPECT_EQ(run.format.channelIndex, channel == 2 ? 1 : 0);
    // The reactor keeps one value of each pair.
    EXPECT_EQ(run.format.numSamples, int32_t(std::floor(2.0 * span / kTimeScale * 44100.0)));
    Finish(hosted.reactor);
  }
}

TEST_F(ReactorKeyFrameRoad, SamplersMapTheirCornersIntoTheGraphBox) {
  Hosted hosted;
  // Graph box (0.2, 0.1) to (0.6, 0.5): margin 0.02, bar area 0.38 wide.
  hosted.Point(kBRGraphTopLeft, 0.2, 0.1);
  hosted.Point(kBRGraphBottomRight, 0.6, 0.5);
  hosted.Point(kBRSamplerCorner1, 0.2988, 0.4);  // u 0.26, v 0.25
  hosted.Point(kBRSamplerCorner2, 0.3938, 0.2);  // u 0.51, v 0.75
  hosted.Popup(kBRSampler, kSamplerMaxFrequency);
  // Slot B off; slot C outside the box: clamped to its edges.
  hosted.Popup(kBRApplyParameter + 2, 3);
  hosted.Point(kBRSamplerCorner1 + 2, -0.5, 2.0);
  hosted.Point(kBRSamplerCorner2 + 2, 1.5, -1.0);
  const OutputRun run = Run(hosted);
  ASSERT_TRUE(run.built);
  const ReactorSampler& a = run.format.samplers[0];
  EXPECT_EQ(a.used, 1);
  EXPECT_EQ(a.lowIndex, 8);
  EXPECT_EQ(a.highIndex, 16);
  EXPECT_NEAR(a.level, 0.25f, 1e-5f);
  EXPECT_NEAR(a.range, 0.5f, 1e-5f);
  EXPECT_EQ(a.kind, kSamplerMaxFrequency);
  EXPECT_EQ(run.format.samplers[1].used, 0);
  const ReactorSampler& c = run.format.samplers[2];
  EXPECT_EQ(c.lowIndex, 0);
  EXPECT_EQ(c.highIndex, 32);
  EXPECT_EQ(c.level, 0.0f);
  EXPECT_EQ(c.range, 1.0f);
  Finish(hosted.reactor);
}

TEST_F(ReactorKeyFrameRoad, ALinkedSlotBTakesSlotAsBoxAndKindEvenWithSlotAOff) {
  Hosted hosted;
  hosted.Popup(kBRApplyParameter, 0);
  hosted.Popup(kBRApplyParameter + 1, 2);
  hosted.Popup(kBRSampler + 1, int(kSamplerLinkToA));
  hosted.Popup(kBRSampler, kSamplerToggle);
  hosted.Point(kBRSamplerCorner1, 0.3, 0.6);
  hosted.Point(kBRSamplerCorner2, 0.6, 0.9);
  hosted.Point(kBRSamplerCorner1 + 1, 0.05, 0.1);
  hosted.Point(kBRSamplerCorner2 + 1, 0.1, 0.2);
  const OutputRun run = Run(hosted);
  ASSERT_TRUE(run.built);
  EXPECT_EQ(run.format.samplers[0].used, 0);
  const ReactorSampler& b = run.format.samplers[1];
  EXPECT_EQ(b.used, 1);
  EXPECT_EQ(b.kind, kSamplerToggle);
  // Slot A's corners in the default graph box, not slot B's own.
  EXPECT_GT(b.lowIndex, 5);
  EXPECT_GT(b.highIndex, b.lowIndex);
  EXPECT_EQ(run.after[1], run.before[1]);
  Finish(hosted.reactor);
}

TEST_F(ReactorKeyFrameRoad, TheGraphIsComputedOnlyWhenShowGraphCanShowIt) {
  struct Case {
    int show;
    PF_Quality quality;
    bool graph;
  };
  for (const Case& c : {Case{0, PF_Quality_HI, true}, Case{1, PF_Quality_HI, false}, Case{2, PF_Quality_HI, false},
                        Case{2, PF_Quality_LO, true}, Case{3, PF_Quality_HI, true}}) {
    Hosted hosted;
    hosted.Popup(kBRShowGraph, c.show);
    hosted.reactor.effect.Settings().mQuality = c.quality;
    const OutputRun run = Run(hosted);
    ASSERT_TRUE(run.built);
    EXPECT_EQ(run.graph.size(), c.graph ? 32u : 0u) << c.show;
    if (c.graph) {
      EXPECT_GE(run.levels[0], 0.0f);
      EXPECT_EQ(run.levels[1], -1.0f);
      EXPECT_EQ(run.samplers[0].used, 1);
      EXPECT_GT(*std::max_element(run.graph.begin(), run.graph.end()), 0.0f);
    } else {
      EXPECT_EQ(run.levels[0], -1.0f);
      EXPECT_EQ(run.samplers[0].used, 0);
    }
    Finish(hosted.reactor);
  }
}

TEST_F(ReactorKeyFrameRoad, OutputsStayInTheValidRangeAndANonFiniteResultKeepsTheValue) {
  {  // "Custom" 0 to 100 000 on a slider valid to 500.
    Hosted hosted;
    hosted.Slider(kBROutputMax, 20000.0);
    const OutputRun run = Run(hosted);
    ASSERT_TRUE(run.built);
    EXPECT_LE(run.after[1], 500.0f);
    Finish(hosted.reactor);
  }
  {  // A NaN output end gives a NaN value: the slider keeps what it had.
    Hosted hosted;
    const OutputRun run = Run(hosted, 2400, [](ReactorTestFilter& f) {
      f.GetKeyFrame()->SetParamValue(kBROutputMin, ParameterValue::FromFloat(std::numeric_limits<float>::quiet_NaN()));
    });
    ASSERT_TRUE(run.built);
    EXPECT_EQ(run.after[1], run.before[1]);
    Finish(hosted.reactor);
  }
  {  // An item beyond the table drives nothing.
    Hosted hosted;
    const OutputRun run = Run(hosted, 2400, [](ReactorTestFilter& f) {
      f.GetKeyFrame()->SetParamValue(kBRApplyParameter, ParameterValue::FromInt(4));
    });
    for (int k = 1; k < 4; ++k) EXPECT_EQ(run.after[k], run.before[k]);
    Finish(hosted.reactor);
  }
}

TEST_F(ReactorKeyFrameRoad, AnUnusableExternalFileDrawsItsWarningAndSetsTheSkipFlag) {
  Hosted hosted;
  const OutputRun run = Run(hosted, 2400, [&](ReactorTestFilter& f) {
    f.GetKeyFrame()->SetParamValue(kBRAudioSource, ParameterValue::FromInt(int32_t(kAudioSourceExternalFile)));
  });
  EXPECT_TRUE(run.skip);
  EXPECT_FALSE(run.built);
  EXPECT_EQ(run.after[1], run.before[1]);
  EXPECT_TRUE(hosted.Requests().empty());
  Finish(hosted.reactor);
}

}  // namespace
}  // namespace reactortest
