// "KRV Super Shadow" through the test host: its own descriptions beside the shared ones,
// widgets and supervision, the grown output, the default shadow behind the layer, the noise
// pass only where it can change the picture (and then moving with time), refused images, a
// stop, and one against sixteen workers with and without noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "../distort/SlowNoiseCaller.h"
#include "ShadowHostChecks.h"
#include "ShadowTestImages.h"
#include "filters/distort/slownoise/SlowNoiseParams.h"
#include "filters/threed/supershadow/SuperShadowFilter.h"
#include "filters/threed/supershadow/SuperShadowParams.h"
#include "filters/threed/supershadow/SuperShadowRenderer.h"

namespace {

using namespace SuperShadowFilterNS;
using namespace shadowtest;
using namespace supershadow;

[[maybe_unused]] const size_t kLinked = sParamArray().size();

class SuperShadowHosted : public filtertest::FilterHostTest {};

// The plain render with the slow noise of `noise` laid on at the filter's time value for `time`
// (the current time over the time step, times a hundred), in a call of a filter set up as
// `settings` says.
std::vector<Pix> NoiseLaidOn(const distorttest::Rendered& plain, const testhost::LayerSource& layer,
                             const std::function<void(filtertest::HostedFilter&)>& settings,
                             const slownoisetest::NoiseSettings& noise, int32_t time) {
  std::vector<Pix> laid;
  filtertest::HostedFilter hosted(kFilterID);
  hosted.BindSource(layer);
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  settings(hosted);
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    PixWorld image(plain.width, plain.height);
    for (int y = 0; y < plain.height; ++y)
      std::copy_n(plain.pixels.begin() + ptrdiff_t(y) * plain.width, plain.width, image.Line(y).pixels);
    slownoisetest::NoiseKeyFrame key(noise);
    SlowNoiseParams params(shell, image);
    params.mNoiseTime = float(time) / float(shell.GetTimeStep(true)) * 100.0f;
    SlowNoiseRenderer renderer(shell.GetHost(), key, image, image, params);
    renderer.Render();
    for (int y = 0; y < plain.height; ++y)
      laid.insert(laid.end(), image.Line(y).pixels, image.Line(y).pixels + plain.width);
  });
  hosted.Finish();
  return laid;
}

TEST_F(SuperShadowHosted, DescriptionsAsPublishedLimitedOrNot) {
  ExpectSharedDescriptions(kFilterID, 100);
  using distorttest::ExpectDescription;
  using distorttest::Range;
  constexpr uint8_t kSlider = 0, kPoint = 2, kPointY = 3, kColour = 12, kCheckbox = 17, kPopup = 18;
  distorttest::ForEachDescribingHost(kFilterID, [&](filtertest::HostedFilter&, FilterShell&, const ParamDescription& map,
                                                    bool limited) {
    ExpectDescription(map, kColor2ID, kColour, {}, {}, 0, 0x646464FF);
    ExpectDescription(map, kColor3ID, kColour, {}, {}, 0, 0xFFFFFFFF);
    const float along[] = {0.25f, 0.5f, 0.75f};
    const uint32_t points[] = {kPoint1ID, kPoint2ID, kPoint3ID};
    for (int i = 0; i < 3; ++i) {
      ExpectDescription(map, points[i], kPoint, Range{0, 1}, Range{0, 1}, along[i]);
      ExpectDescription(map, points[i] + 1, kPointY, Range{0, 1}, Range{0, 1}, 0.5f);
    }
    ExpectDescription(map, kFadeOnWhiteID, kCheckbox, {}, {}, 0, 0);
    ExpectDescription(map, kCompositeID, kPopup, {}, {}, 0, 1);
    ExpectDescription(map, kSlowNoiseAmountID, kSlider, Range{0, 1000}, Range{0, limited ? 200.0f : 100.0f}, 0);
    ExpectDescription(map, kSlowNoiseBlurID, kSlider, Range{0, 1000}, Range{0, 100}, 0);
    ExpectDescription(map, kSlowNoiseFrequencyID, kSlider, Range{0, 1000}, Range{0, 100}, 0);
    ExpectDescription(map, kSlowNoiseChannelID, kPopup, {}, {}, 0, 3);
  });
}

TEST_F(SuperShadowHosted, WidgetsOnlyWithShowOverlayControls) { ExpectShadowWidgets(kFilterID); }

TEST_F(SuperShadowHosted, VerticalBloomIsEnabledExactlyWhileUnlocked) { ExpectVerticalBloomFollowsTheLock(kFilterID); }

TEST_F(SuperShadowHosted, TheOutputGrowsAndTheLayerKeepsItsPlace) { ExpectTheFrameGrows(kFilterID); }

TEST_F(SuperShadowHosted, TheDefaultShadowIsOpaqueBehindTheLayerTowardTheLowerRight) {
  const distorttest::Rendered r = distorttest::RenderFilter(kFilterID, SquareLayer(), nullptr);
  ASSERT_EQ(r.err, 0);
  const double w = double(BuildTraits::kWhite);
  const auto at = [&](int x, int y) { return r.pixels[size_t(y) * size_t(r.width) + size_t(x)]; };
  // Beyond the square's lower right corner by 1 to 3 pixels: the black end of the ramp.
  for (int d : {1, 2, 3}) {
    const Pix p = at(149 + d, 149 + d);
    EXPECT_NEAR(p.alpha / w, 1, 1.5 / w + 1e-5) << d;
    EXPECT_NEAR(p.red / w, 0, 1.5 / w + 1e-5) << d;
  }
  EXPECT_TRUE(Same(at(100, 100), MakePix(1, 1, 1, 1)));
  EXPECT_EQ(at(45, 100).alpha, 0);   // no shadow toward the upper left
  EXPECT_EQ(at(160, 160).alpha, 0);  // nor beyond the offset
}

distorttest::Setter WithNoise(float amount, float blur, int channel, int32_t time) {
  return [=](filtertest::HostedFilter& h) {
    h.SetSlider(kSlowNoiseAmountID, amount);
    h.SetSlider(kSlowNoiseBlurID, blur);
    h.SetSlider(kSlowNoiseFrequencyID, 50);
    h.SetPopup(kSlowNoiseChannelID, channel);
    h.dispatcher.SetTime(time);
  };
}

TEST_F(SuperShadowHosted, TheNoiseRunsOnlyWhereItChangesThePictureAndMovesWithTime) {
  const auto render = [](const distorttest::Setter& set) {
    return distorttest::RenderFilter(kFilterID, distorttest::Picture(120, 90), set);
  };
  const distorttest::Rendered plain = render(nullptr);
  ASSERT_EQ(plain.err, 0);
  // No channel, or neither amount nor blur: the same picture at every time.
  for (const distorttest::Setter& quiet :
       {WithNoise(50, 10, kSlowNoiseNone, 0), WithNoise(50, 10, kSlowNoiseNone, 30), WithNoise(0, 0, 3, 0),
        WithNoise(0, 0, 3, 30)})
    EXPECT_TRUE(distorttest::Same(render(quiet).pixels, plain.pixels));
  const distorttest::Rendered early = render(WithNoise(50, 0, kSlowNoiseRGBA, 0));
  const distorttest::Rendered late = render(WithNoise(50, 0, kSlowNoiseRGBA, 3000));
  EXPECT_FALSE(distorttest::Same(early.pixels, plain.pixels));
  EXPECT_FALSE(distorttest::Same(early.pixels, late.pixels));
}

TEST_F(SuperShadowHosted, TheNoiseIsTimedByTheCurrentTimeOverTheTimeStepTimesAHundred) {
  // On a transparent layer the inverse matte behind at full strength is the ramp itself, and
  // noise on the colours alone keeps its alpha whole, so the noisy render is the plain one with
  // the slow noise laid on at that time value.
  testhost::LayerSource clear;
  clear.mWidth = 120;
  clear.mHeight = 90;
  clear.mPixel = [](int32_t, int32_t, int32_t) { return PF_PixelFloat{0, 0, 0, 0}; };
  const auto settings = [](float amount, int32_t time, int32_t step) {
    return [=](filtertest::HostedFilter& h) {
      h.SetPopup(kCompositeID, SuperShadowRenderer::kMatteInverseShadowBack);
      WithNoise(amount, 0, kSlowNoiseRGB, time)(h);
      h.effect.Settings().mTimeStep = h.effect.Settings().mLocalTimeStep = step;
    };
  };
  for (const auto& [time, step] : {std::pair{30, 10}, std::pair{250, 100}, std::pair{30, 20}}) {
    SCOPED_TRACE(testing::Message() << time << " / " << step);
    const distorttest::Rendered plain = distorttest::RenderFilter(kFilterID, clear, settings(0, time, step));
    const distorttest::Rendered noisy = distorttest::RenderFilter(kFilterID, clear, settings(50, time, step));
    ASSERT_EQ(noisy.err, 0);
    ASSERT_EQ(plain.pixels.size(), noisy.pixels.size());
    EXPECT_FALSE(distorttest::Same(plain.pixels, noisy.pixels));

    // Half the amount, the frequency as set, the blur scaled (0 stays 0).
    const std::vector<Pix> want = NoiseLaidOn(plain, clear, settings(50, time, step),
                                              {25.0f, 0.0f, 50.0f, kSlowNoiseRGB, 0.0f}, time);
    EXPECT_TRUE(distorttest::Same(noisy.pixels, want)) << distorttest::Largest(noisy.pixels, want);
  }
}

// Grain on the alpha carries the shadow's alpha beyond 1 in the float build (the noise does
// not limit it). On a transparent layer the inverse matte behind is the ramp, opaque with the
// default colours, so the whole result must be that ramp with the noise laid on and then
// composited with its alpha held to 0..1: t = d' x (1 - 0) over no source, colour x t through
// the reciprocal table, alpha t; at full strength and boosted. The colours may stay beyond white.
TEST_F(SuperShadowHosted, TheNoisyShadowIsCompositedWithItsAlphaHeldToOne) {
  testhost::LayerSource clear;
  clear.mWidth = 120;
  clear.mHeight = 90;
  clear.mPixel = [](int32_t, int32_t, int32_t) { return PF_PixelFloat{0, 0, 0, 0}; };
  constexpr int32_t kTime = 30;
  const auto settings = [](float amount, float strength) {
    return [=](filtertest::HostedFilter& h) {
      h.SetPopup(kCompositeID, SuperShadowRenderer::kMatteInverseShadowBack);
      h.SetSlider(shadow::kStrengthID, strength);
      WithNoise(amount, 0, kSlowNoiseRGBA, kTime)(h);
    };
  };
  const double white = double(BuildTraits::kWhite);
  for (float strength : {100.0f, 300.0f}) {
    SCOPED_TRACE(testing::Message() << "strength " << strength);
    const distorttest::Rendered plain = distorttest::RenderFilter(kFilterID, clear, settings(0, strength));
    const distorttest::Rendered noisy = distorttest::RenderFilter(kFilterID, clear, settings(20, strength));
    ASSERT_EQ(noisy.err, 0);
    ASSERT_EQ(plain.pixels.size(), noisy.pixels.size());
    ASSERT_GT(plain.pixels.size(), size_t(120 * 90));  // the whole grown frame

    // The noisy shadow before the composite: the slow noise on the ramp at that time.
    const std::vector<Pix> shadow = NoiseLaidOn(plain, clear, settings(20, strength),
                                                {10.0f, 0.0f, 50.0f, kSlowNoiseRGBA, 0.0f}, kTime);

    int beyond = 0, failures = 0;
    for (size_t i = 0; i < shadow.size(); ++i) {
      const double raw = double(shadow[i].alpha) / white;
      beyond += raw > 1;
      const double d = std::clamp(raw, 0.0, 1.0);
      const double t = ShadowOpacityOf(d, strength), reciprocal = ReciprocalOf(t);
      const Pix& got = noisy.pixels[i];
      const double colourAllowed = BuildTraits::kIsInteger ? 1.0 : 2e-5 + reciprocal / 1000;  // a step of the table
      const double alphaAllowed = BuildTraits::kIsInteger ? 1.0 : 2e-6;
      bool near = std::fabs(double(got.alpha) - t * white) <= alphaAllowed;
      const double shade[3] = {double(shadow[i].red), double(shadow[i].green), double(shadow[i].blue)};
      const double values[3] = {double(got.red), double(got.green), double(got.blue)};
      for (int c = 0; c < 3; ++c) {
        double want = shade[c] / white * t * reciprocal * white;
        if constexpr (BuildTraits::kIsInteger) want = std::clamp(want, 0.0, white);
        near = near && std::fabs(values[c] - want) <= colourAllowed * std::max(1.0, std::fabs(want));
      }
      if (!near && failures++ < 5)
        ADD_FAILURE() << "pixel " << i % size_t(noisy.width) << ", " << i / size_t(noisy.width) << ": alpha "
                      << got.alpha << " red " << got.red << " where the noisy shadow holds alpha " << shadow[i].alpha
                      << " red " << shadow[i].red;
    }
    EXPECT_EQ(failures, 0);
    // The noise does carry the alpha beyond 1 where it is not limited.
    if constexpr (!BuildTraits::kIsInteger) {
      EXPECT_GT(beyond, 0);
    }
  }
}

TEST_F(SuperShadowHosted, RefusedImagesAreOutOfMemory) { ExpectRefusedImagesAreOutOfMemory(kFilterID); }

TEST_F(SuperShadowHosted, AStopAnswers517) { ExpectAStopAnswers517(kFilterID); }

TEST_F(SuperShadowHosted, OneAndSixteenWorkersAgree) {
  for (float amount : {0.0f, 50.0f}) {
    SCOPED_TRACE(amount);
    ExpectTheSameOnOneAndSixteenWorkers(kFilterID, [=](filtertest::HostedFilter& h) {
      h.SetSlider(kHorizontalBloomID, 20);
      h.SetSlider(kSlowNoiseAmountID, amount);
      h.SetSlider(kSlowNoiseFrequencyID, 50);
    });
  }
}

}  // namespace
