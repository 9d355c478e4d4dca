// A filter limited by the chooser, rendered by the test host in legacy and smart renders: it
// inverts its source, and the chooser (an inside oval and a luma matte) keeps the inversion to
// the pixels both choose; each view mode writes its view instead and ends the render.
#include <gtest/gtest.h>

#include <cmath>

#include "chooser/ChooserRenderFixture.h"
#include "chooser/PixelChooserSetup.h"
#include "image/PixelTraits.h"
#include "testhost/WorldPixels.h"

using namespace choosertest;
using namespace pixelchooser;

namespace {

// The test filter's render: the view when the chooser writes one, else the inverted source
// mixed back through the weight map.
PF_Err InvertChosen(ChooserRenderFilter& f, const PixWorld& source, const PixWorld& dest) {
  if (f.MakePixChooserMap(source, dest, false, nullptr, false, false)) return 0;
  const auto white = PixelTraits<Pix>::kWhite;
  using Channel = PixelTraits<Pix>::Channel;
  for (int y = 0; y < source.GetHeight(); ++y) {
    const Pix* in = source.Line(y).pixels;
    Pix* out = dest.Line(y).pixels;
    for (int x = 0; x < source.GetWidth(); ++x) {
      out[x] = in[x];
      out[x].red = Channel(white - in[x].red);
      out[x].green = Channel(white - in[x].green);
      out[x].blue = Channel(white - in[x].blue);
    }
  }
  if (ChannelProcessMap* map = f.Map()) map->MixPixMapsNormalize(source, dest, 0.0f);
  return 0;
}

class ChooserFilterEndToEnd : public ChooserRenderTest {
 protected:
  static constexpr double kTolerance = kBuildBitsPerPixel == 128 ? 1e-4 : 0.012;

  // The source colour the fixture's layer gives.
  static PF_PixelFloat Source(int x, int y) {
    return PF_PixelFloat{1.0f, float(x) / kLayerWidth, float(y) / kLayerHeight, 0.5f};
  }
  static double Luma(const PF_PixelFloat& p) { return (77.0 * p.red + 150.0 * p.green + 29.0 * p.blue) / 256.0; }
  // The oval between (0.25, 0.25) and (0.75, 0.75) of the layer: 1 well inside, 0 well
  // outside, -1 near its edge, where the test does not look.
  static int Oval(int x, int y) {
    const double dx = (x + 0.5 - 32) / 16, dy = (y + 0.5 - 24) / 12;
    const double d = dx * dx + dy * dy;
    return d < 0.8 ? 1 : d > 1.25 ? 0 : -1;
  }

  std::unique_ptr<HostedChooser> Chooser(bool smart, int view, double intensity = 100) {
    auto hosted = Hosted(smart);
    hosted->SetPopup(kViewModeID, view);
    hosted->SetPopup(kShapeID, 3);  // "Inside Oval"
    Point(*hosted, kPoint1ID, 0.25, 0.25);
    Point(*hosted, kPoint2ID, 0.75, 0.75);
    Slider(*hosted, kRegionBlendID, 0);
    hosted->SetPopup(kChannelID, 1);    // "Luma"
    hosted->SetPopup(kMatteTypeID, 0);  // "Levels", black 0 and white 255: the weight is the luma
    Slider(*hosted, kBlackID, 0);
    Slider(*hosted, kWhiteID, 255);
    Slider(*hosted, kIntensityID, intensity);
    return hosted;
  }

  // Renders and checks every pixel the oval settles against expected(source, region, matte).
  template <typename Expected>
  void Check(HostedChooser& hosted, Expected expected) {
    testhost::OwnedWorld out;
    ASSERT_EQ(RenderWith(hosted, out, &InvertChosen), 0);
    int checked = 0;
    for (int y = 0; y < kLayerHeight; ++y)
      for (int x = 0; x < kLayerWidth; ++x) {
        const int region = Oval(x, y);
        if (region < 0) continue;
        const PF_PixelFloat s = Source(x, y);
        const PF_PixelFloat want = expected(s, double(region), Luma(s));
        PF_PixelFloat got{};
        ASSERT_TRUE(testhost::ReadPixel(out.World(), x - out.Rect().left, y - out.Rect().top, &got));
        ASSERT_NEAR(got.alpha, want.alpha, kTolerance) << x << "," << y;
        ASSERT_NEAR(got.red, want.red, kTolerance) << x << "," << y;
        ASSERT_NEAR(got.green, want.green, kTolerance) << x << "," << y;
        ASSERT_NEAR(got.blue, want.blue, kTolerance) << x << "," << y;
        ++checked;
      }
    EXPECT_GT(checked, kLayerWidth * kLayerHeight / 2);
    out.Release();
  }
};

PF_PixelFloat Mixed(const PF_PixelFloat& s, double w) {
  const auto mix = [w](double c) { return float(c + (1 - 2 * c) * w); };
  return PF_PixelFloat{s.alpha, mix(s.red), mix(s.green), mix(s.blue)};
}

TEST_F(ChooserFilterEndToEnd, InvertsOnlyWhereBothChoose) {
  for (bool smart : {false, true}) {
    SCOPED_TRACE(smart ? "smart render" : "legacy render");
    auto hosted = Chooser(smart, kViewOn);
    Check(*hosted, [](const PF_PixelFloat& s, double region, double luma) { return Mixed(s, region * luma); });
    Finish(*hosted);
  }
}

// Each chooser's weights are scaled by the intensity before they are multiplied.
TEST_F(ChooserFilterEndToEnd, IntensityWeakensEachChoosersWeights) {
  auto hosted = Chooser(false, kViewOn, 50);
  Check(*hosted, [](const PF_PixelFloat& s, double region, double luma) {
    return Mixed(s, (1 - (1 - region) * 0.5) * (1 - (1 - luma) * 0.5));
  });
  Finish(*hosted);
}

TEST_F(ChooserFilterEndToEnd, EachViewWritesItsViewAndEndsTheRender) {
  for (bool smart : {false, true}) {
    SCOPED_TRACE(smart ? "smart render" : "legacy render");
    auto chosen = Chooser(smart, kViewChosen);
    Check(*chosen, [](const PF_PixelFloat&, double region, double luma) {
      const float w = float(region * luma);
      return PF_PixelFloat{1.0f, w, w, w};
    });
    Finish(*chosen);
    auto unchosen = Chooser(smart, kViewMaskUnchosen);
    Check(*unchosen, [](const PF_PixelFloat& s, double region, double luma) {
      const double t = (1 - region * luma) * 0.5;
      const auto mix = [t](double c, double red) { return float(c + (red - c) * t); };
      return PF_PixelFloat{mix(s.alpha, 1), mix(s.red, 1), mix(s.green, 0), mix(s.blue, 0)};
    });
    Finish(*unchosen);
    auto source = Chooser(smart, kViewMatteSource);
    Check(*source, [](const PF_PixelFloat& s, double, double) { return s; });
    Finish(*source);
  }
}

// With "PC Layer" naming a layer, the matte weighs that layer's pixels.
TEST_F(ChooserFilterEndToEnd, TheMatteLayerIsWeighedInsteadOfTheSource) {
  for (bool smart : {false, true}) {
    SCOPED_TRACE(smart ? "smart render" : "legacy render");
    auto hosted = Chooser(smart, kViewOn);
    const auto matte = [](int x, int y) {
      return PF_PixelFloat{1.0f, float((x + y) % 8) / 8, float((x + y) % 8) / 8, float((x + y) % 8) / 8};
    };
    auto layer = PatternLayer(kLayerWidth, kLayerHeight, matte);
    layer->mLayerId = 9;
    hosted->effect.Params().BindLayer(hosted->IndexOf(kMatteLayerID), layer);
    Check(*hosted, [&](const PF_PixelFloat& s, double region, double) {
      const int x = int(std::lround(s.red * kLayerWidth)), y = int(std::lround(s.green * kLayerHeight));
      return Mixed(s, region * Luma(matte(x, y)));
    });
    Finish(*hosted);
  }
}

}  // namespace
