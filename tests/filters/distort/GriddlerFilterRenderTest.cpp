// "KRV Griddler" rendered through the host: a scale of 0 is transparent even over the source,
// 100 %, 100 % and 0° copy the source whatever else is set, the user's stop before the chooser
// and before the renderer answers 517, the chooser's weight mixes the rendered result with the
// source once more, sixteen workers give the image of one, and extreme or damaged values and
// images of one pixel or none render defined pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DistortHostRender.h"
#include "GriddlerMappingReference.h"
#include "chooser/PixelChooserParamIds.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/griddler/GriddlerFilter.h"
#include "image/PixelTraits.h"

namespace {

using namespace GriddlerFilterNS;
using distorttest::GriddlerSettings;
using distorttest::Picture;
using distorttest::Rendered;
using distorttest::RenderFilter;
using distorttest::Same;
using distorttest::Setter;

[[maybe_unused]] const size_t kLinked = GriddlerFilterNS::sParamArray().size();

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kW = 64, kH = 48;
constexpr int kChooserOn = 1, kShapeInsideRectangle = 1, kShapeLinearGradient = 8, kViewMatte = 4;

Setter With(const GriddlerSettings& s, PF_Quality quality = PF_Quality_LO) {
  return [s, quality](filtertest::HostedFilter& h) {
    h.effect.Settings().mQuality = quality;
    h.SetSlider(kHorizontalScaleID, s.horizontal);
    h.SetSlider(kVerticalScaleID, s.vertical);
    h.SetSlider(kTileSizeID, s.tileSize);
    h.effect.Params().SetFixed(h.IndexOf(kRotationID), s.rotation);
    h.SetSlider(0x7A0008, s.undistort);
    h.SetCheckbox(kLockScaleID, s.lock);
    h.SetCheckbox(kCutTilesID, s.cut);
    h.SetCheckbox(kCompositeOverSourceID, s.composite);
  };
}

// The pixel chooser's rectangle beside the layer, with no soft edge, at `intensity` percent:
// every pixel lies outside it and takes one weight.
Setter WithUniformWeight(const Setter& settings, double intensity) {
  return [=](filtertest::HostedFilter& h) {
    settings(h);
    h.SetPopup(pixelchooser::kViewModeID, kChooserOn);
    h.SetPopup(pixelchooser::kShapeID, kShapeInsideRectangle);
    h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint1ID), -200.0, -200.0);
    h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint2ID), -100.0, -100.0);
    h.SetSlider(pixelchooser::kRegionBlendID, 0.0);
    h.SetSlider(pixelchooser::kIntensityID, intensity);
  };
}

// The picture's samples in the build's units.
std::vector<double> SourceChannels(int w, int h) {
  const testhost::LayerSource layer = Picture(w, h);
  std::vector<double> channels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const PF_PixelFloat p = layer.mPixel(0, x, y);
      for (float v : {p.alpha, p.red, p.green, p.blue}) channels.push_back(double(v) * double(kBuildWhiteLevel));
    }
  return channels;
}

std::vector<double> Channels(const Rendered& r) {
  std::vector<double> channels;
  for (const Pix& p : r.pixels)
    for (double v : {double(p.alpha), double(p.red), double(p.green), double(p.blue)}) channels.push_back(v);
  return channels;
}

class GriddlerRender : public filtertest::FilterHostTest {};

TEST_F(GriddlerRender, AScaleOfZeroIsTransparentEvenOverTheSource) {
  const GriddlerSettings cases[] = {
      {.horizontal = 0, .composite = true},
      {.vertical = 0, .composite = true},
      {.horizontal = 0, .vertical = 100, .lock = true, .composite = true},
      {.horizontal = 0, .rotation = 30, .cut = false, .undistort = 100, .composite = true},
  };
  for (const GriddlerSettings& s : cases)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
      SCOPED_TRACE(testing::Message() << s.horizontal << " / " << s.vertical << " quality " << quality);
      const Rendered r = RenderFilter(kFilterID, Picture(kW, kH), With(s, quality));
      ASSERT_EQ(r.err, 0);
      for (double v : Channels(r)) ASSERT_EQ(v, 0.0);
    }
}

TEST_F(GriddlerRender, FullScalesUnturnedCopyTheSourceWhateverElseIsSet) {
  const GriddlerSettings cases[] = {
      {},
      {.tileSize = 1, .cut = false},
      {.tileSize = 200, .undistort = 50},
      {.undistort = 100, .composite = true},
      {.tileSize = 37, .cut = false, .undistort = -300, .composite = true},
      {.lock = true, .cut = true},
  };
  const std::vector<double> source = SourceChannels(kW, kH);
  for (const GriddlerSettings& s : cases)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
      SCOPED_TRACE(testing::Message() << "tile " << s.tileSize << " undistort " << s.undistort << " quality " << quality);
      const Rendered r = RenderFilter(kFilterID, Picture(kW, kH), With(s, quality));
      ASSERT_EQ(r.err, 0);
      const std::vector<double> got = Channels(r);
      ASSERT_EQ(got.size(), source.size());
      // The host converts the float picture into the integer depths by rounding.
      for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], source[i], BuildTraits::kIsInteger ? 0.501 : 0.0) << i;
    }
}

// The filter's first check of the host comes before the chooser, its second before the
// renderer: at the defaults (the copy state) the renderer asks nothing, so a stop at the
// second leaves the output as the shell cleared it; the chooser's matte view is not drawn
// after a stop at the first.
TEST_F(GriddlerRender, AStopBeforeTheChooserOrBeforeTheRendererAnswers517) {
  const struct {
    const char* name;
    int64_t stopAt;  // 0: never
    bool matteView;
    PF_Err expected;
    bool drawn;
  } cases[] = {
      {"no stop", 0, false, PF_Err_NONE, true},
      {"before the chooser", 1, false, PF_Interrupt_CANCEL, false},
      {"before the renderer", 2, false, PF_Interrupt_CANCEL, false},
      {"the matte view, no stop", 0, true, PF_Err_NONE, true},
      {"the matte view, before the chooser", 1, true, PF_Interrupt_CANCEL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    filtertest::HostedFilter hosted(kFilterID);
    hosted.BindSource(Picture(kW, kH));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    if (c.matteView) {
      hosted.SetPopup(pixelchooser::kViewModeID, kViewMatte);
      hosted.SetPopup(pixelchooser::kShapeID, 1);
    }
    if (c.stopAt > 0) hosted.host.Abort().AtCall(c.stopAt);
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.Render(out), c.expected);
    const PF_LayerDef& w = out.World();
    bool drawn = false;
    for (int y = 0; y < w.height; ++y) {
      const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
      for (int x = 0; x < w.width; ++x) drawn = drawn || row[x].alpha != 0;
    }
    EXPECT_EQ(drawn, c.drawn);
    hosted.host.Abort().Never();
    out.Release();
    hosted.Finish();
  }
}

// The renderer folds the weight into its displacement like every distort renderer, and the
// filter then mixes the result with the source by the weight again: with a scale of 0 the
// transparent result keeps 1 - w of the source, and a turned grid at weight w is the grid at
// "Undistort" (1 - w) mixed w toward the source.
TEST_F(GriddlerRender, TheChoosersWeightActsInTheDisplacementAndAgainInTheMix) {
  const std::vector<double> source = SourceChannels(kW, kH);
  const Rendered cleared = RenderFilter(kFilterID, Picture(kW, kH), WithUniformWeight(With({.horizontal = 0}), 50));
  ASSERT_EQ(cleared.err, 0);
  const std::vector<double> kept = Channels(cleared);
  ASSERT_EQ(kept.size(), source.size());
  // Opaque source: the alpha kept is 1 - w.
  const double w = 1.0 - kept[0] / double(kBuildWhiteLevel);
  EXPECT_NEAR(w, 0.5, 0.01);
  const double tolerance = BuildTraits::kIsInteger ? 1.0 : 1e-4;
  for (size_t i = 0; i < kept.size(); ++i) ASSERT_NEAR(kept[i], source[i] * (1.0 - w), tolerance) << i;

  const GriddlerSettings turned{.horizontal = 150, .vertical = 120, .tileSize = 25, .rotation = 30};
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut tiles" : "plain grid");
    GriddlerSettings s = turned;
    s.cut = cut;
    const Rendered weighted = RenderFilter(kFilterID, Picture(kW, kH), WithUniformWeight(With(s, PF_Quality_HI), 50));
    s.undistort = 100.0 * (1.0 - w);
    const Rendered undistorted = RenderFilter(kFilterID, Picture(kW, kH), With(s, PF_Quality_HI));
    ASSERT_EQ(weighted.err, 0);
    const std::vector<double> got = Channels(weighted), grid = Channels(undistorted);
    double farFromGrid = 0.0;
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_NEAR(got[i], source[i] + (grid[i] - source[i]) * w, BuildTraits::kIsInteger ? 2.0 : 1e-3) << i;
      farFromGrid = std::max(farFromGrid, std::fabs(got[i] - grid[i]) / double(kBuildWhiteLevel));
    }
    EXPECT_GT(farFromGrid, 0.1) << "the mix shows";
  }
}

TEST_F(GriddlerRender, SixteenWorkersGiveTheImageOfOne) {
  const Setter gradient = [](filtertest::HostedFilter& h) {
    h.SetPopup(pixelchooser::kViewModeID, kChooserOn);
    h.SetPopup(pixelchooser::kShapeID, kShapeLinearGradient);
  };
  const struct {
    const char* name;
    GriddlerSettings s;
    bool chooser;
  } cases[] = {
      {"cut, 150 %, 30°", {.horizontal = 150, .vertical = 150, .rotation = 30}, false},
      {"cut over the source, weighted", {.horizontal = 220, .vertical = -80, .rotation = -70, .composite = true}, true},
      {"plain, 60 %", {.horizontal = 60, .vertical = 60, .cut = false, .undistort = 20}, false},
  };
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " quality " << quality);
      distorttest::ExpectSameOnOneAndSixteenWorkers([&] {
        return RenderFilter(kFilterID, Picture(131, 97), [&](filtertest::HostedFilter& h) {
          With(c.s, quality)(h);
          if (c.chooser) gradient(h);
        });
      });
    }
}

TEST_F(GriddlerRender, ExtremeAndDamagedValuesAndTinyLayersRenderDefinedPixels) {
  const struct {
    const char* name;
    GriddlerSettings s;
  } cases[] = {
      {"scales 2000", {.horizontal = 2000, .vertical = 2000, .rotation = 45, .composite = true}},
      {"scales -2000", {.horizontal = -2000, .vertical = -2000, .tileSize = 1}},
      {"scales 2000 and -2000, plain", {.horizontal = 2000, .vertical = -2000, .cut = false}},
      {"scale 0 locked", {.horizontal = 0, .lock = true}},
      {"rotation 35999", {.horizontal = 130, .vertical = 70, .rotation = 35999}},
      {"rotation -35999", {.horizontal = -130, .vertical = 170, .rotation = -35999, .composite = true}},
      {"tile 200, undistort 1000", {.horizontal = 300, .vertical = 300, .tileSize = 200, .undistort = 1000}},
      {"NaN scales", {.horizontal = kNaN, .vertical = kNaN}},
      {"NaN scale, locked", {.horizontal = kNaN, .lock = true, .composite = true}},
      {"NaN tile and rotation", {.horizontal = 150, .vertical = 150, .tileSize = kNaN, .rotation = kNaN}},
      {"NaN undistort", {.horizontal = 150, .vertical = 150, .undistort = kNaN, .composite = true}},
  };
  for (const auto& c : cases)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
      for (auto [w, h] : {std::pair{41, 29}, std::pair{1, 1}, std::pair{1, 9}, std::pair{0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.name << " quality " << quality << " " << w << "x" << h);
        ExpectDefinedPixels(RenderFilter(kFilterID, Picture(w, h), With(c.s, quality)));
      }
}

}  // namespace
