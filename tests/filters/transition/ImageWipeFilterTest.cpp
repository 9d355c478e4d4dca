// "KRV Image Wipe" through the test host: its table, descriptions and host storage, its
// answers, the supervision, the overlays, and the road: the "Gradient" layer (or the layer's
// own luminance) ordering the wipe, the auto softness, the chooser's weights as the
// gradient, the single stop check, a failed checkout and damaged values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HostedTransition.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/imagewipe/ImageWipeFilter.h"
#include "filters/transition/imagewipe/ImageWipeIds.h"
#include "image/BuildPixel.h"
#include "shell/FilterShell.h"
#include "ui/OverlayColors.h"

using namespace ImageWipeFilterNS;
using namespace transitionparams;

namespace {

using filtertest::HostedFilter;
using transitiontest::Rendered;
using transitiontest::Setting;

using ImageWipe = transitiontest::ShadowedTransitionTest;

constexpr int kW = 101, kH = 5;
constexpr double kWhite = double(kBuildWhiteLevel);
constexpr uint32_t kShadowOnID = 0x8E00AD, kMixID = 0x74, kShowOverlaysID = 0x84002E;
constexpr uint32_t kChooserID = 0x610021, kShapeID = 0x610004;

// Opaque, colours that differ from pixel to pixel.
testhost::LayerSource Source(int w = kW, int h = kH) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [w, h](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(x) / float(w), float(y) / float(h), float((x * 7) % 10) / 10.0f};
  };
  return layer;
}

// Grey from 0 at column 0 to 1 at column 100 (beyond it 1).
std::shared_ptr<testhost::LayerSource> Ramp(int w = kW, int h = kH, bool reversed = false) {
  auto layer = std::make_shared<testhost::LayerSource>();
  layer->mWidth = w;
  layer->mHeight = h;
  layer->mPixel = [reversed](int32_t, int32_t x, int32_t) {
    float g = std::min(float(x) / 100.0f, 1.0f);
    if (reversed) g = 1.0f - g;
    return PF_PixelFloat{1.0f, g, g, g};
  };
  return layer;
}

void PctDone(HostedFilter& h, double fraction) {
  h.SetPopup(kAnimationID, 1);
  h.SetSlider(kPercentDoneID, fraction);
}

void BindGradient(HostedFilter& h, std::shared_ptr<testhost::LayerSource> layer) {
  h.effect.Params().BindLayer(h.IndexOf(kGradientLayerID), std::move(layer));
}

Rendered RenderWith(const Setting& set, int64_t stopAt = 0, int32_t time = 0, int64_t* checks = nullptr,
                    const testhost::LayerSource& source = Source()) {
  return transitiontest::RenderHosted(kFilterID, source, set, {stopAt, time, checks});
}

double Alpha(const Pix& p) { return double(p.alpha) / kWhite; }

// The share of alpha that stays at gradient value g, in double precision.
double Share(double g, double p, double b) {
  const double lo = (1 + b) * p - b, hi = lo + b;
  if (g < lo) return 0;
  if (g > hi) return 1;
  return (g - lo) / (hi - lo + 0.001);
}

TEST_F(ImageWipe, TableDescriptionsAndHostStorage) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 58u);
  const uint32_t ids[] = {0x84002e, 0x710038, 0x7100b0, 0x7100af, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100b1,
                          0x710039, 0x710098, 0x710099, 0x71009a, 0x71009b, 0x71009c, 0x71009d, 0x8e00ad, 0x8e00ae,
                          0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x74,     0x71009e};
  const int64_t flags[] = {0x2,  0x20, 0x20, 0x20, 0x2,  0x2,  0x2,  0x2,  0x20, 0x800, 0x20, 0x20, 0x20,
                           0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  0x20, 0x20, 0x20};
  const int64_t counts[] = {0, 2, 2, 2, 1, 1, 1, 1, 2, 2, 3, 2, 2, 2, 8, 2, 2, 2, 2, 1, 1, 1, 1, 2, 1, 2};
  for (size_t i = 0; i < std::size(ids); ++i) {
    EXPECT_EQ(table[i + 2].mParamID, ids[i]) << i + 2;
    EXPECT_EQ(table[i + 2].mFlags, flags[i]) << i + 2;
    EXPECT_EQ(table[i + 2].mNumber, counts[i]) << i + 2;
  }
  EXPECT_STREQ(table[16].mText, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation");
  EXPECT_STREQ(table[27].mText, "Mix with Original|Gradient");
  // The chooser's variant without "Distance to Effect Center".
  EXPECT_EQ(table[28].mParamID, 0x610021u);
  EXPECT_EQ(table[57].mParamID, 0x61001Cu);
  EXPECT_EQ(table[34].mParamID, 0x610004u);
  EXPECT_STREQ(table[34].mText,
               "All|Inside Rectangle|Outside Rectangle|Inside Oval|Outside Oval|Distance to Point|Distance to "
               "Edge|Clock Wipe|Linear Gradient|Distance to Line");

  using distorttest::OwnRow;
  using distorttest::Range;
  const Range unit{0, 1};
  const OwnRow own[] = {
      {2, 0x84002e, 0x84002e, "Show Overlay Controls", kParamTypeCheckbox, {}, {}, {}, 0, 1, 0, 0x2},
      {3, 0x710038, 0x710038, "Animation", kParamTypePopup, {}, {}, {}, 0, 1, 2},
      {12, 0x710098, 2, "Border Softness", kParamTypeSlider, Range{0, 2}, Range{0, 1}, Range{0, 2}, 0.1f, 0, 3},
      {13, 0x710099, 3, "Auto Softness", kParamTypeCheckbox, {}, {}, {}, 0, 0, 2},
      {14, 0x71009a, 4, "Gradient Softness", kParamTypeSlider, Range{0, 100}, Range{0, 25}, Range{0, 100}, 0, 0, 2},
      {15, 0x71009b, 5, "Gradient", 19, {}, {}, {}, 0, 0xFFFFFFFFu, 2},
      {16, 0x71009c, 6, "Gradient Channel", kParamTypePopup, {}, {}, {}, 0, 4, 8},
      {17, 0x71009d, 7, "Inverse Gradient", kParamTypeCheckbox, {}, {}, {}, 0, 0, 2},
      {26, 0x74, 0x74, "Mix with Original", kParamTypeSlider, Range{0, 100}, Range{0, 100}, Range{0, 100}, 0, 0, 1},
      {27, 0x71009e, 0x71009e, "Apply PixelChooser", kParamTypePopup, {}, {}, {}, 0, 0, 2},
  };
  distorttest::ForEachDescribingHost(kFilterID, [&](HostedFilter& hosted, FilterShell& shell,
                                                    const ParamDescription& map, bool limited) {
    distorttest::ExpectHeaderAndOwnRows(shell, hosted.effect.Params(), map, "KRV Image Wipe", own, limited);
    EXPECT_EQ(uint32_t(hosted.effect.Params().Declared(11).uu.id), 1u);
    EXPECT_EQ(shell.MapControlIDForHostStorage(11), 1);
    distorttest::ExpectDescription(map, 0x710039, 39, unit, unit, 0);
    for (short c = 2; c < 58; ++c) {
      if (c < 11 || c > 17) {
        EXPECT_EQ(shell.MapControlIDForHostStorage(c), int(table[size_t(c)].mParamID)) << c;
      }
    }
    EXPECT_EQ(shell.MapControlID(58), 0);
  });
}

TEST_F(ImageWipe, Answers) {
  const std::unique_ptr<FilterShell> filter =
      transitiontest::ExpectAnswers(kFilterID, {"KRV Image Wipe", 286, 4, 0x1000, false, false, true});
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->GetPresetMatchName(), "KRV Image Wipe");
  EXPECT_EQ(filter->GetNumberOfParams(), 58);
  EXPECT_EQ(filter->GetNumberRTLayersinAVX(), 2);
  EXPECT_EQ(filter->GetCheckOutControls()[0], -1);
  const int* ez = filter->GetEZModeControls();
  const int want[] = {0x710038, 0x710039, 0x710098, 0x710099, 0x71009a, 0x71009b, 0x71009c, 0x71009d, 0x7100b0,
                      0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae, 0x8e008f,
                      0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x74,     -1};
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(ez[i], want[i]) << i;
  std::string items;
  EXPECT_EQ(filter->BuildDynamicPopupString(items, 0), 2);
  EXPECT_EQ(items, "None|PixelChooser");
  auto* chooser = dynamic_cast<AEPixelChooserFilter*>(filter.get());
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->GetPCSpecialControlNumber(), -1);
}

// A grey ramp as the "Gradient" over 101 columns at one half with "Border Softness" 0.1.
TEST_F(ImageWipe, TheGradientLayerOrdersTheWipe) {
  for (bool inverse : {false, true}) {
    const Rendered r = RenderWith([&](HostedFilter& h) {
      PctDone(h, 0.5);
      h.SetCheckbox(kInverseGradientID, inverse);
      BindGradient(h, Ramp());
    });
    ASSERT_EQ(r.err, 0);
    auto at = [&](int column) { return Alpha(r.pixels[size_t(2 * kW + (inverse ? 100 - column : column))]); };
    EXPECT_EQ(at(44), 0.0) << inverse;
    // The integer builds' grey is within a level of the ramp's: k = 9.9 levels of alpha.
    EXPECT_NEAR(at(50), 0.49505, BuildTraits::kIsInteger ? 11.5 / kWhite : 1e-5) << inverse;
    EXPECT_EQ(at(56), 1.0) << inverse;
  }
  // Without a "Gradient" the layer's own luminance orders the wipe: a grey ramp as the layer
  // wipes as the ramp as its gradient does.
  const Rendered own = RenderWith([](HostedFilter& h) { PctDone(h, 0.3); }, 0, 0, nullptr, *Ramp());
  const Rendered bound = RenderWith(
      [](HostedFilter& h) {
        PctDone(h, 0.3);
        BindGradient(h, Ramp());
      },
      0, 0, nullptr, *Ramp());
  EXPECT_TRUE(transitiontest::SamePixels(own.pixels, bound.pixels));
  EXPECT_EQ(Alpha(own.pixels[10]), 0.0);  // dark first
  EXPECT_EQ(Alpha(own.pixels[90]), 1.0);
  // A layer of another size arrives at the source's size: a ramp from white down to black
  // over 40 columns orders the wipe from the right.
  auto narrow = std::make_shared<testhost::LayerSource>();
  narrow->mWidth = 40;
  narrow->mHeight = 3;
  narrow->mPixel = [](int32_t, int32_t x, int32_t) {
    const float g = 1.0f - float(x) / 39.0f;
    return PF_PixelFloat{1.0f, g, g, g};
  };
  const Rendered other = RenderWith([&](HostedFilter& h) {
    PctDone(h, 0.5);
    BindGradient(h, narrow);
  });
  EXPECT_EQ(other.err, 0);
  EXPECT_EQ(Alpha(other.pixels[2]), 1.0);
  EXPECT_EQ(Alpha(other.pixels[98]), 0.0);
}

// "Auto Softness" in Pct. Done widens the band by half the change of "Percent Done" over two
// frames; a still "Percent Done", or Auto, adds nothing.
TEST_F(ImageWipe, AutoSoftnessFollowsTheSpeedOfPercentDone) {
  EXPECT_NEAR(AutoSoftness(0.1f, 0.5 - 1.0 / 24, 0.5 + 1.0 / 24), 0.141667, 1e-6);
  EXPECT_EQ(AutoSoftness(0.1f, 0.5, 0.5), 0.1f);
  auto render = [](bool keyed, bool pct) {
    return RenderWith(
        [=](HostedFilter& h) {
          h.SetPopup(kAnimationID, pct ? 1 : 0);
          h.SetCheckbox(kAutoSoftnessID, true);
          const int index = h.IndexOf(kPercentDoneID);
          if (keyed) {
            h.effect.Params().SetFixed(index, 0, 0);
            h.effect.Params().SetFixed(index, 1, 2400);
          } else {
            h.effect.Params().SetFixed(index, 0.5);
          }
          BindGradient(h, Ramp());
        },
        0, 1200);
  };
  const Rendered fast = render(true, true), still = render(false, true);
  ASSERT_EQ(fast.err, 0);
  const double b = 0.1 + 0.5 * (2.0 / 24);
  const double tolerance = BuildTraits::kIsInteger ? 2.0 / 255 : 1e-3;
  for (int column : {40, 44, 50, 56, 60}) {
    const double g = BuildTraits::kIsInteger ? std::round(column / 100.0 * kWhite) / kWhite : column / 100.0;
    EXPECT_NEAR(Alpha(fast.pixels[size_t(kW + column)]), Share(g, 0.5, b), tolerance) << column;
    EXPECT_NEAR(Alpha(still.pixels[size_t(kW + column)]), Share(g, 0.5, 0.1), tolerance) << column;
  }
  // In Auto the softness stays the control's.
  const Rendered automatic = render(true, false);
  const Rendered plain = RenderWith(
      [](HostedFilter& h) {
        h.SetPopup(kAnimationID, 0);
        BindGradient(h, Ramp());
      },
      0, 1200);
  EXPECT_TRUE(transitiontest::SamePixels(automatic.pixels, plain.pixels));
}

// With the chooser on and "Apply PixelChooser" "Gradient" the chooser's weights order the
// wipe, whatever the "Gradient" layer; "Mix with Original" leaves the layer's gradient.
TEST_F(ImageWipe, TheChoosersWeightsAsTheGradient) {
  auto render = [](int apply, bool reversed) {
    return RenderWith([=](HostedFilter& h) {
      PctDone(h, 0.5);
      h.SetPopup(kChooserID, 1);
      h.SetPopup(kShapeID, 8);  // "Linear Gradient"
      h.SetPopup(kApplyPixelChooserID, apply);
      BindGradient(h, Ramp(kW, kH, reversed));
    });
  };
  const Rendered a = render(kChooserIsGradient, false), b = render(kChooserIsGradient, true);
  ASSERT_EQ(a.err, 0);
  EXPECT_TRUE(transitiontest::SamePixels(a.pixels, b.pixels));
  int partial = 0;
  for (const Pix& p : a.pixels) partial += Alpha(p) > 0 && Alpha(p) < 1;
  EXPECT_GT(partial, 0);
  const Rendered c = render(kChooserMixes, false), d = render(kChooserMixes, true);
  EXPECT_FALSE(transitiontest::SamePixels(c.pixels, d.pixels));
  // "Inside Rectangle": the weights are 1 inside and 0 outside. As the gradient, the outside
  // is gone and the final mix does not bring it back; mixing by the weights restores it.
  auto inside = [](int apply) {
    return RenderWith([=](HostedFilter& h) {
      PctDone(h, 0.5);
      h.SetPopup(kChooserID, 1);
      h.SetPopup(kShapeID, 1);
      h.SetPopup(kApplyPixelChooserID, apply);
    });
  };
  const Rendered asGradient = inside(kChooserIsGradient), asMix = inside(kChooserMixes);
  int gone = 0, restored = 0;
  for (size_t i = 0; i < asGradient.pixels.size(); ++i) {
    EXPECT_TRUE(Alpha(asGradient.pixels[i]) == 0.0 || Alpha(asGradient.pixels[i]) == 1.0) << i;
    if (Alpha(asGradient.pixels[i]) == 0.0) {
      ++gone;
      restored += Alpha(asMix.pixels[i]) == 1.0;
    }
  }
  EXPECT_GT(gone, 0);
  EXPECT_GT(restored, 0);
}

TEST_F(ImageWipe, OverlaysAndSupervision) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  PctDone(hosted, 0.5);
  auto calls = colortest::RegisteredWidgets(hosted);
  ASSERT_EQ(calls.size(), 3u);
  transitiontest::ExpectHandles(calls, {{kPercentDoneID, kOverlayColorRed, 0, -1},
                                        {kBorderSoftnessID, kOverlayColorGreen, 30, -1},
                                        {kGradientSoftnessID, kOverlayColorBlue, -30, -1}});
  hosted.SetPopup(kAnimationID, 0);
  EXPECT_EQ(colortest::RegisteredWidgets(hosted).size(), 2u);
  hosted.SetCheckbox(kShowOverlaysID, false);
  EXPECT_TRUE(colortest::RegisteredWidgets(hosted).empty());

  // Auto: "Percent Done" and "Auto Softness" off, the tuning on; the chooser off.
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kAnimationID)), 0);
  EXPECT_FALSE(hosted.Enabled(kPercentDoneID));
  EXPECT_FALSE(hosted.Enabled(kAutoSoftnessID));
  EXPECT_TRUE(hosted.Enabled(kHoldInID));
  EXPECT_FALSE(hosted.Enabled(kApplyPixelChooserID));
  EXPECT_TRUE(hosted.Enabled(kGradientChannelID));
  EXPECT_TRUE(hosted.Enabled(kGradientLayerID));
  EXPECT_FALSE(hosted.Enabled(0x8E0090));
  // The chooser's weights as the gradient: the layer and its channel are not used.
  hosted.SetPopup(kAnimationID, 1);
  hosted.SetPopup(kChooserID, 1);
  hosted.SetPopup(kApplyPixelChooserID, kChooserIsGradient);
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kApplyPixelChooserID)), 0);
  EXPECT_TRUE(hosted.Enabled(kPercentDoneID));
  EXPECT_TRUE(hosted.Enabled(kAutoSoftnessID));
  EXPECT_FALSE(hosted.Enabled(kHoldInID));
  EXPECT_TRUE(hosted.Enabled(kApplyPixelChooserID));
  EXPECT_FALSE(hosted.Enabled(kGradientChannelID));
  EXPECT_FALSE(hosted.Enabled(kGradientLayerID));
  EXPECT_EQ(std::string(hosted.Declared(kGradientLayerID).name), "Gradient ");
  hosted.SetPopup(kApplyPixelChooserID, kChooserMixes);
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kApplyPixelChooserID)), 0);
  EXPECT_TRUE(hosted.Enabled(kGradientChannelID));
  EXPECT_TRUE(hosted.Enabled(kGradientLayerID));
  hosted.Finish();
}

// One stop check after the shadow only skips the mix; any other stop ends with 517.
TEST_F(ImageWipe, TheSingleStopCheckSkipsOnlyTheMix) {
  auto setting = [](double mix) {
    return [mix](HostedFilter& h) {
      h.SetPopup(kAnimationID, 0);
      h.SetCheckbox(kViewEaseCurveID, true);
      h.SetSlider(kMixID, mix);
      h.SetSlider(kGradientSoftnessID, 5);
      BindGradient(h, Ramp());
    };
  };
  const int32_t time = 2400;
  int64_t checks = 0;
  const Rendered mixed = RenderWith(setting(40), 0, time, &checks);
  ASSERT_EQ(mixed.err, 0);
  const Rendered unmixed = RenderWith(setting(0), 0, time);
  EXPECT_FALSE(transitiontest::SamePixels(mixed.pixels, unmixed.pixels));
  int answered = 0;
  for (int64_t n = 1; n <= checks; ++n) {
    const Rendered r = RenderWith(setting(40), n, time);
    if (r.err != 0) {
      EXPECT_EQ(r.err, PF_Interrupt_CANCEL) << n << " of " << checks;
      continue;
    }
    ++answered;
    EXPECT_TRUE(transitiontest::SamePixels(r.pixels, unmixed.pixels)) << n << " of " << checks;
    EXPECT_EQ(transitiontest::GreenPixels(r), kW);
  }
  EXPECT_EQ(answered, 1);
}

// A "Gradient" that cannot be checked out: the source is the gradient and the code returns
// right after the renderer; the layer is given back (the host finds nothing left over).
TEST_F(ImageWipe, AFailedCheckoutAnswersItsCode) {
  const Rendered ownGradient = RenderWith([](HostedFilter& h) { PctDone(h, 0.4); });
  bool failedAtTheLayer = false;
  for (int successes = 0; successes < 8; ++successes) {
    HostedFilter hosted(kFilterID);
    hosted.BindSource(Source());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    PctDone(hosted, 0.4);
    hosted.SetSlider(kMixID, 30);
    BindGradient(hosted, Ramp());
    hosted.host.Worlds().FailAllocationAfter(successes);
    testhost::OwnedWorld out;
    const PF_Err err = hosted.dispatcher.Render(0, &out);
    hosted.host.Worlds().FailAllocationAfter(-1);
    EXPECT_TRUE(err == 0 || err == PF_Err_OUT_OF_MEMORY) << successes << ": " << err;
    if (err == PF_Err_OUT_OF_MEMORY && out.World().data != nullptr) {
      const std::vector<Pix> pixels = colortest::PixelsOf(out);
      failedAtTheLayer |= transitiontest::SamePixels(pixels, ownGradient.pixels);
    }
    out.Release();
    hosted.Finish();
  }
  EXPECT_TRUE(failedAtTheLayer);
}

TEST_F(ImageWipe, DamagedValuesAndTinyLayersRender) {
  for (int size : {1, 2}) {
    HostedFilter hosted(kFilterID);
    testhost::LayerSource layer;
    layer.mWidth = size;
    layer.mHeight = size;
    layer.mPixel = [](int32_t, int32_t, int32_t) { return PF_PixelFloat{1, 0.5f, 0.5f, 0.5f}; };
    hosted.BindSource(layer);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    PctDone(hosted, 0.5);
    hosted.SetSlider(kGradientSoftnessID, 100);
    BindGradient(hosted, Ramp(7, 3));
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.Render(out), 0);
    out.Release();
    hosted.Finish();
  }
  for (auto [id, value] : {std::pair{kBorderSoftnessID, -1.0}, {kGradientSoftnessID, -50.0}}) {
    const Rendered r = RenderWith([id = id, value = value](HostedFilter& h) {
      PctDone(h, 0.5);
      h.SetSlider(id, value);
      BindGradient(h, Ramp());
    });
    EXPECT_EQ(r.err, 0);
    for (const Pix& p : r.pixels) EXPECT_TRUE(Alpha(p) >= 0 && Alpha(p) <= 1);
  }
}

}  // namespace
