// "KRV Power Pin" rendered through the host: "Resize Output" makes the output the pins' box
// on whole pixels (never below 4 x 4) with the layer's origin inside it, in smart and
// non-smart renders alike, and draws into it at the right place; hosts that cannot enlarge
// keep the layer's frame; in the enlarged pin mode "Undistort" and the chooser do nothing.
// Sixteen workers give the image of one, and damaged pins, values and tiny layers render
// defined pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DistortHostRender.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/powerpin/PowerPinFilter.h"

namespace {

using namespace PowerPinFilterNS;
using distorttest::Picture;
using distorttest::Rendered;
using distorttest::Same;
using distorttest::Setter;

[[maybe_unused]] const size_t kLinked = sParamArray().size();

constexpr uint32_t kId = uint32_t(kFilterID);
constexpr uint32_t kUndistortID = 0x7A0008, kChooserRowID = 0x610021;
constexpr int kW = 64, kH = 48;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr uint32_t kPins[4] = {kTopLeftID, kTopRightID, kBottomLeftID, kBottomRightID};

class PowerPinRender : public filtertest::FilterHostTest {};

// Pins in layer pixels, in the order Top Left, Top Right, Bottom Left, Bottom Right.
struct Pins {
  double x[4], y[4];
};

Setter PinsAt(const Pins& p, bool lowQuality = true) {
  return [p, lowQuality](filtertest::HostedFilter& h) {
    if (lowQuality) h.effect.Settings().mQuality = PF_Quality_LO;
    for (int i = 0; i < 4; ++i) h.effect.Params().SetPoint(h.IndexOf(kPins[i]), p.x[i], p.y[i]);
  };
}

Setter Then(Setter first, Setter second) {
  return [first, second](filtertest::HostedFilter& h) {
    first(h);
    second(h);
  };
}

Setter Checkbox(uint32_t id, bool on) {
  return [id, on](filtertest::HostedFilter& h) { h.SetCheckbox(id, on); };
}

testhost::HostProfile NonSmart() {
  testhost::HostProfile profile = testhost::HostProfile::AfterEffects();
  profile.mSmartRender = false;
  return profile;
}

const Pins kDefaultPins{{0, kW, 0, kW}, {0, 0, kH, kH}};

TEST_F(PowerPinRender, ResizeOutputMakesTheOutputThePinsBox) {
  const struct {
    const char* name;
    Pins pins;
    int width, height, originX, originY;
  } cases[] = {
      {"pins inside", {{16, 48, 16, 48}, {12, 12, 36, 36}}, 32, 24, -16, -12},
      {"all pins on one point", {{20, 20, 20, 20}, {30, 30, 30, 30}}, 4, 4, -20, -30},
      {"Top Left outside", {{-16, kW, 0, kW}, {0, 0, kH, kH}}, 80, kH, 16, 0},
      {"pins between pixels", {{-2.5, 40.25, 3, 40.75}, {1.5, -0.5, 30, 30.5}}, 43, 31, 3, 1},
      {"the default pins", kDefaultPins, kW, kH, 0, 0},
  };
  for (bool smart : {true, false})
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (smart ? ", smart" : ", not smart"));
      const Rendered r = distorttest::RenderFilter(kId, Picture(kW, kH), PinsAt(c.pins),
                                                   smart ? testhost::HostProfile::AfterEffects() : NonSmart());
      ASSERT_EQ(r.err, 0);
      EXPECT_EQ(r.width, c.width);
      EXPECT_EQ(r.height, c.height);
      EXPECT_EQ(r.rect.left, -c.originX);
      EXPECT_EQ(r.rect.top, -c.originY);
    }
}

// The output's pixel (8, 12) lies at layer position (-8, 12), which the pins show source
// pixel (3, 10) at; without "Resize Output" the output keeps the layer's frame, and inside it
// both outputs agree. (Smart renders: the test host's non-smart RENDER gives no output origin.)
TEST_F(PowerPinRender, TheEnlargedOutputShowsThePinnedLayerInPlace) {
  const Pins pins{{-16, kW, 0, kW}, {0, 0, kH, kH}};
  const Rendered source = distorttest::RenderFilter(kId, Picture(kW, kH), PinsAt(kDefaultPins));
  {
    const Rendered enlarged = distorttest::RenderFilter(kId, Picture(kW, kH), PinsAt(pins));
    const Rendered framed =
        distorttest::RenderFilter(kId, Picture(kW, kH), Then(PinsAt(pins), Checkbox(kResizeOutputID, false)));
    ASSERT_EQ(enlarged.err, 0);
    ASSERT_EQ(framed.err, 0);
    ASSERT_EQ(enlarged.width, 80);
    ASSERT_EQ(framed.width, kW);
    EXPECT_TRUE(Same({enlarged.pixels[12 * 80 + 8]}, {source.pixels[10 * kW + 3]}));
    // Inside the layer's frame both outputs agree.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_TRUE(Same({enlarged.pixels[size_t(y * 80 + x + 16)]}, {framed.pixels[size_t(y * kW + x)]}))
            << x << "," << y;
  }
}

TEST_F(PowerPinRender, HostsThatCannotEnlargeAndUnstretchKeepTheLayersFrame) {
  const Pins pins{{-16, kW, 0, kW + 10}, {0, -5, kH, kH}};
  const struct {
    const char* name;
    testhost::HostProfile profile;
    Setter extra;
  } cases[] = {
      {"Final Cut", testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2), nullptr},
      {"Resize Output off", testhost::HostProfile::AfterEffects(), Checkbox(kResizeOutputID, false)},
      {"Unstretch", testhost::HostProfile::AfterEffects(), Checkbox(kUnstretchID, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Rendered r =
        distorttest::RenderFilter(kId, Picture(kW, kH), c.extra ? Then(PinsAt(pins), c.extra) : PinsAt(pins), c.profile);
    ASSERT_EQ(r.err, 0);
    EXPECT_EQ(r.width, kW);
    EXPECT_EQ(r.height, kH);
    EXPECT_EQ(r.rect.left, 0);
    EXPECT_EQ(r.rect.top, 0);
  }
}

// In the enlarged pin mode "Undistort" and the chooser (even its matte view) change nothing;
// with "Resize Output" off both do.
TEST_F(PowerPinRender, ResizeOutputSetsUndistortAndTheChooserAside) {
  const Pins pins{{10, 50, 4, 60}, {6, 2, 40, 44}};
  const Setter undistort = [](filtertest::HostedFilter& h) { h.SetSlider(kUndistortID, 50); };
  const Setter matteView = [](filtertest::HostedFilter& h) { h.SetPopup(kChooserRowID, 2); };
  for (bool resize : {true, false})
    for (const Setter& aside : {undistort, matteView}) {
      SCOPED_TRACE(resize ? "Resize Output on" : "Resize Output off");
      const Setter plain = Then(PinsAt(pins, false), Checkbox(kResizeOutputID, resize));
      const Rendered a = distorttest::RenderFilter(kId, Picture(kW, kH), plain);
      const Rendered b = distorttest::RenderFilter(kId, Picture(kW, kH), Then(plain, aside));
      ASSERT_EQ(a.err, 0);
      ASSERT_EQ(b.err, 0);
      EXPECT_EQ(Same(a.pixels, b.pixels), resize);
    }
}

TEST_F(PowerPinRender, SixteenWorkersGiveTheImageOfOne) {
  const Pins pins{{-16, 70, 3, 60}, {-4, 2, 52, 40}};
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (bool resize : {true, false}) {
      SCOPED_TRACE(testing::Message() << "quality " << quality << ", Resize Output " << resize);
      distorttest::ExpectSameOnOneAndSixteenWorkers([&] {
        return distorttest::RenderFilter(kId, Picture(131, 97), [&](filtertest::HostedFilter& h) {
          PinsAt(pins, false)(h);
          h.effect.Settings().mQuality = quality;
          h.SetCheckbox(kResizeOutputID, resize);
          h.SetSlider(kUndistortID, 30);
        });
      });
    }
}

TEST_F(PowerPinRender, DamagedPinsAndValuesRenderDefinedPixels) {
  const Setter nanSliders = [](filtertest::HostedFilter& h) {
    h.SetSlider(kPerspectiveID, kNaN);
    h.SetSlider(kUndistortID, kNaN);
  };
  const struct {
    const char* name;
    Setter set;
  } cases[] = {
      {"all pins on one point", PinsAt({{20, 20, 20, 20}, {30, 30, 30, 30}}, false)},
      {"three pins on a line", PinsAt({{0, 32, 64, 40}, {0, 0, 0, 40}}, false)},
      {"parallel diagonals", PinsAt({{0, 32, 32, 64}, {0, 0, 24, 24}}, false)},
      {"crossed pins", PinsAt({{64, 0, 0, 64}, {48, 0, 48, 0}}, false)},
      {"a pin far outside", PinsAt({{-30000, 64, 0, 64}, {0, 0, 48, 48}}, false)},
      {"NaN sliders", nanSliders},
      {"NaN sliders, pins moved", Then(nanSliders, PinsAt({{-10, 50, 4, 60}, {6, 2, 40, 60}}, false))},
  };
  for (const auto& c : cases)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
      for (bool resize : {true, false}) {
        SCOPED_TRACE(testing::Message() << c.name << ", quality " << quality << ", Resize Output " << resize);
        distorttest::ExpectDefinedPixels(distorttest::RenderFilter(kId, Picture(kW, kH), [&](filtertest::HostedFilter& h) {
          c.set(h);
          h.effect.Settings().mQuality = quality;
          h.SetCheckbox(kResizeOutputID, resize);
        }));
      }
}

TEST_F(PowerPinRender, OnePixelAndEmptyLayersRender) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{0, 0}})
    for (bool unstretch : {false, true}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << (unstretch ? ", Unstretch" : ""));
      const Rendered r = distorttest::RenderFilter(kId, Picture(w, h), Checkbox(kUnstretchID, unstretch));
      EXPECT_EQ(r.err, 0);
      EXPECT_EQ(r.pixels.size(), size_t(r.width) * size_t(r.height));
    }
}

}  // namespace
