// "KRV Emboss"'s render road through the test host: the background layer or the source as
// the background, the "Apply Mode" composite, the chooser's three ways of acting, a stop
// after the composite, and renders at the ends of the ranges, on tiny layers and with the
// host failing its worlds, all with the host's checkouts balanced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/stylize/emboss/EmbossFilter.h"
#include "image/BuildPixel.h"
#include "testhost/LayerSource.h"

using namespace EmbossFilterNS;

namespace {

using filtertest::HostedFilter;

class EmbossRoad : public filtertest::FilterHostTest {};

constexpr int kW = 37, kH = 29;
constexpr double kWhite = double(kBuildWhiteLevel);
const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;
// The default "Background Color", 127 of 255, in the build's units.
const double kGrey = BuildTraits::kIsInteger ? std::round(127 * 0.003921569 * kWhite) : 127 * 0.003921569;

namespace chooser {
constexpr uint32_t kViewModeID = 0x610021, kShapeID = 0x610004, kRegionBlendID = 0x61000B;
constexpr int kOn = 1, kInsideRectangle = 1;
}  // namespace chooser
constexpr uint32_t kApplyModeID = 0x840027, kApplyMixID = 0x840028;
constexpr int kLighten = 1;

PF_PixelFloat PictureAt(int x, int y, bool clearCorner) {
  return PF_PixelFloat{clearCorner && x + y < 6 ? 0.5f : 1.0f, float(x) / (kW - 1), float(y) / (kH - 1),
                       float((x * y) % 11) / 10.0f};
}

testhost::LayerSource Picture(bool clearCorner = true, int w = kW, int h = kH) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [clearCorner](int32_t, int32_t x, int32_t y) { return PictureAt(x, y, clearCorner); };
  return layer;
}

// Stripes of colour, clear in every third column: the clear pixels still give their colour.
PF_PixelFloat LayerAt(int x, int y) {
  return PF_PixelFloat{x % 3 == 0 ? 0.0f : 1.0f, 0.9f - 0.02f * float(y), float(x % 5) / 4.0f, 0.25f};
}

testhost::LayerSource BackgroundLayer(int w = kW, int h = kH) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) { return LayerAt(x, y); };
  return layer;
}

using Setting = std::function<void(HostedFilter&)>;

struct Rendered {
  std::vector<Pix> pixels;
  PF_Err err = 0;
};

Rendered RenderWith(const Setting& set, const testhost::LayerSource& source = Picture(), int64_t stopAt = 0,
                    int64_t* checks = nullptr) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(source);
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  if (stopAt > 0) hosted.host.Abort().AtCall(stopAt);
  const int64_t before = hosted.host.Abort().Checks();
  testhost::OwnedWorld out;
  Rendered r;
  r.err = hosted.dispatcher.Render(0, &out);
  if (checks != nullptr) *checks = hosted.host.Abort().Checks() - before;
  hosted.host.Abort().Never();
  r.pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

std::vector<Pix> Render(const Setting& set) { return RenderWith(set).pixels; }

double Channel(const Pix& p, int k) { return k == 0 ? p.alpha : k == 1 ? p.red : k == 2 ? p.green : p.blue; }
double Channel(const PF_PixelFloat& p, int k) {
  return (k == 0 ? p.alpha : k == 1 ? p.red : k == 2 ? p.green : p.blue) * kWhite;
}

void BindBackground(HostedFilter& h, const testhost::LayerSource& layer) {
  h.effect.Params().BindLayer(h.IndexOf(kBackgroundLayerID), std::make_shared<testhost::LayerSource>(layer));
}

// Without relief every pixel is its background: the layer's colour (clear pixels too) with
// the source's alpha, the source itself where "Layer" has no layer, the colour otherwise
// although the layer is there.
TEST_F(EmbossRoad, TheBackgroundComesFromTheLayerOrTheSource) {
  auto flat = [](int background, bool bind) {
    return [=](HostedFilter& h) {
      h.SetSlider(kReliefID, 0);
      h.SetPopup(kBackgroundID, background);
      if (bind) BindBackground(h, BackgroundLayer());
    };
  };
  const std::vector<Pix> layered = Render(flat(kBackgroundLayer, true));
  const std::vector<Pix> own = Render(flat(kBackgroundLayer, false));
  const std::vector<Pix> coloured = Render(flat(kBackgroundColor, true));
  double worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t at = size_t(y * kW + x);
      const PF_PixelFloat s = PictureAt(x, y, true), l = LayerAt(x, y);
      for (int k = 0; k < 4; ++k) {
        worst = std::max(worst, std::fabs(Channel(layered[at], k) - Channel(k == 0 ? s : l, k)));
        worst = std::max(worst, std::fabs(Channel(own[at], k) - Channel(s, k)));
        const double grey = k == 0 ? Channel(s, 0) : kGrey;
        worst = std::max(worst, std::fabs(Channel(coloured[at], k) - grey));
      }
    }
  EXPECT_LE(worst, kLevel);
}

// "Lighten" at "Apply Mix" 100 keeps the larger of source and embossed value in each
// channel; "Normal" at any mix, and any mode at mix 0, leave the embossed picture.
TEST_F(EmbossRoad, ApplyModeComposesWithTheSource) {
  auto with = [](int mode, double mix) {
    return [=](HostedFilter& h) {
      h.SetSlider(kReliefID, 3);
      h.SetPopup(kApplyModeID, mode);
      h.SetSlider(kApplyMixID, mix);
    };
  };
  const testhost::LayerSource opaque = Picture(false);
  const std::vector<Pix> embossed = RenderWith(with(0, 100), opaque).pixels;
  EXPECT_EQ(centredtest::Largest(embossed, RenderWith(with(0, 37), opaque).pixels), 0.0);
  EXPECT_EQ(centredtest::Largest(embossed, RenderWith(with(kLighten, 0), opaque).pixels), 0.0);
  const std::vector<Pix> lighter = RenderWith(with(kLighten, 100), opaque).pixels;
  double worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t at = size_t(y * kW + x);
      for (int k = 1; k < 4; ++k)
        worst = std::max(worst, std::fabs(Channel(lighter[at], k) -
                                          std::max(Channel(embossed[at], k), Channel(PictureAt(x, y, false), k))));
    }
  EXPECT_LE(worst, kLevel);
  EXPECT_GT(centredtest::Largest(embossed, lighter), 10 * kLevel);
}

// The chooser's hard box (weight 1 inside, 0 outside; it runs from the centre to near the
// bottom-right corner). "Blend" shows the effect inside only, "Relief" keeps it everywhere
// with a quarter of the relief outside ("PC Relief Amount" 75), "Relief and Blend" does both.
// With the chooser off neither popup nor amount changes anything.
TEST_F(EmbossRoad, TheChoosersThreeWays) {
  auto emboss = [](double relief) {
    return [=](HostedFilter& h) {
      h.SetSlider(kDirectionID, 90);
      h.SetSlider(kReliefID, relief);
    };
  };
  auto chosen = [&](int mode) {
    return [=](HostedFilter& h) {
      emboss(4)(h);
      h.SetPopup(chooser::kViewModeID, chooser::kOn);
      h.SetPopup(chooser::kShapeID, chooser::kInsideRectangle);
      h.SetSlider(chooser::kRegionBlendID, 0);
      h.SetPopup(kApplyPixelChooserID, mode);
    };
  };
  const std::vector<Pix> full = Render(emboss(4)), quarter = Render(emboss(1));
  const std::vector<Pix> source = Render([](HostedFilter& h) { h.SetSlider(kBlendWithOriginalID, 100); });
  struct Case {
    int mode;
    const std::vector<Pix>* inside;
    const std::vector<Pix>* outside;
  };
  const Case cases[] = {
      {kChooserBlend, &full, &source}, {kChooserRelief, &full, &quarter}, {kChooserReliefAndBlend, &full, &source}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::vector<Pix> got = Render(chosen(c.mode));
    for (auto [x, y] : {std::pair{2, 2}, {5, 20}, {30, 3}, {10, 10}}) {
      const size_t at = size_t(y * kW + x);
      EXPECT_LE(centredtest::Distance(got[at], (*c.outside)[at]), kLevel) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{kW - 4, kH - 3}, {kW - 8, kH - 6}, {kW / 2 + 2, kH / 2 + 2}}) {
      const size_t at = size_t(y * kW + x);
      EXPECT_LE(centredtest::Distance(got[at], (*c.inside)[at]), kLevel) << x << "," << y;
    }
  }
  EXPECT_GT(centredtest::Largest(full, quarter), 10 * kLevel);
  const std::vector<Pix> off = Render([&](HostedFilter& h) {
    emboss(4)(h);
    h.SetPopup(kApplyPixelChooserID, kChooserRelief);
    h.SetSlider(kPCReliefAmountID, -100);
  });
  EXPECT_EQ(centredtest::Largest(off, full), 0.0);
}

// A stop at the check after the composite leaves the result unmixed.
TEST_F(EmbossRoad, AStopAfterTheCompositeSkipsTheMix) {
  auto with = [](double blend) {
    return [=](HostedFilter& h) {
      h.SetSlider(kReliefID, 3);
      h.SetSlider(kBlendWithOriginalID, blend);
    };
  };
  const std::vector<Pix> unmixed = Render(with(0));
  int64_t checks = 0;
  const std::vector<Pix> mixed = RenderWith(with(50), Picture(), 0, &checks).pixels;
  ASSERT_GT(centredtest::Largest(mixed, unmixed), 10 * kLevel);
  ASSERT_GT(checks, 0);
  bool skipped = false;
  for (int64_t at = checks; at >= 1 && !skipped; --at) {
    const std::vector<Pix> got = RenderWith(with(50), Picture(), at).pixels;
    skipped = got.size() == unmixed.size() && centredtest::Largest(got, unmixed) == 0.0;
  }
  EXPECT_TRUE(skipped);
}

// The ends of the ranges, layers of one row or column, a background layer smaller than the
// source: every render succeeds with the host's checkouts and worlds balanced (Finish).
TEST_F(EmbossRoad, RangeEndsAndTinyLayers) {
  struct Ends {
    double direction, relief, contrast, amount;
  };
  const Ends ends[] = {{35999, 10, 32767, 100}, {-35999, 10, 32767, -100}, {0, 10, 0, 100}};
  for (auto [w, h] : {std::pair{4, 4}, {1, 1}, {1, 4}, {4, 1}}) {
    for (const Ends& e : ends) {
      for (int mode : {kChooserBlend, kChooserRelief, kChooserReliefAndBlend}) {
        for (int background : {kBackgroundColor, kBackgroundLayer, kBackgroundTransparent}) {
          SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(e.direction));
          const Rendered r = RenderWith(
              [&](HostedFilter& hosted) {
                hosted.SetSlider(kDirectionID, e.direction);
                hosted.SetSlider(kReliefID, e.relief);
                hosted.SetSlider(kContrastID, e.contrast);
                hosted.SetSlider(kPCReliefAmountID, e.amount);
                hosted.SetPopup(chooser::kViewModeID, chooser::kOn);
                hosted.SetPopup(kApplyPixelChooserID, mode);
                hosted.SetPopup(kBackgroundID, background);
                hosted.SetPopup(kApplyModeID, 14);  // "Overlay"
                BindBackground(hosted, BackgroundLayer(std::max(1, w / 2), std::max(1, h - 1)));
              },
              Picture(true, w, h));
          EXPECT_EQ(r.err, 0);
          EXPECT_EQ(r.pixels.size(), size_t(w * h));
        }
      }
    }
  }
}

// The host failing its worlds from some allocation of a render, with "Background" "Layer" or
// "Color" (the layer is checked out whatever "Background" says):
// every failure is the render's answer (never a success with a picture left out) and what
// was checked out is checked in (Finish). A bound layer adds allocations that can fail, its
// checkout first (the integer builds also ask the host for its copy at the source's size),
// and those refusals are answered too.
TEST_F(EmbossRoad, AHostFailingItsWorldsIsAnswered) {
  auto failures = [](bool bound, int background) {
    int failed = 0;
    for (int32_t allowed = 0; allowed < 8; ++allowed) {
      SCOPED_TRACE(std::to_string(bound) + " " + std::to_string(background) + " " + std::to_string(allowed));
      HostedFilter hosted(kFilterID);
      hosted.BindSource(Picture());
      EXPECT_EQ(hosted.dispatcher.Setup(), 0);
      hosted.SetPopup(kBackgroundID, background);
      if (bound) BindBackground(hosted, BackgroundLayer(kW - 5, kH - 3));
      testhost::OwnedWorld out;
      hosted.host.Worlds().FailAllocationAfter(allowed);
      const PF_Err err = hosted.dispatcher.Render(0, &out);
      hosted.host.Worlds().FailAllocationAfter(-1);
      // The failures come first: from the first success on, nothing is short.
      if (err != 0) {
        EXPECT_EQ(failed++, allowed);
      }
      out.Release();
      hosted.Finish();
    }
    return failed;
  };
  for (int background : {kBackgroundLayer, kBackgroundColor}) {
    const int without = failures(false, background);
    EXPECT_GT(failures(true, background), without) << background;
  }
}

}  // namespace
