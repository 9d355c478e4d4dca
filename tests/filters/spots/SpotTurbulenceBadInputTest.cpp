// Values a damaged project can hold: the counts and sizes read as the ends of their valid
// ranges (not a number as the default), every other value gives positions inside the frame,
// and images without pixels or of one pixel render.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "TurbulenceReference.h"
#include "TurbulenceTestSupport.h"
#include "filters/distort/DistortReference.h"

namespace {

using namespace turbulencetest;
using distorttest::SameImages;
using namespace SpotTurbulenceFilterNS;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Renders `s` with the one value `id` replaced. The replacement is written after Apply, since
// Apply fills the key frame from the settings and could otherwise put its own value back.
PixWorld RenderedAt(const Settings& s, uint32_t id, float value, const PixWorld& source) {
  TapHost host;
  ValueKeyFrame key;
  Apply(key, s);
  key.SetParamValue(id, ParameterValue::FromFloat(value));
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  WithRenderer(host, key, source, dest, 0.75, nullptr, [](SpotTurbulenceRenderer& r, SpotTurbulenceParams&) { r.Render(); });
  return dest;
}

TEST(SpotTurbulenceBadInput, DamagedCountsReadAsTheirLimits) {
  struct Case {
    const char* name;
    uint32_t id;
    // The valid value whose picture the damaged one must reproduce.
    float damaged, standsFor;
  };
  // Infinity counts as a very large number: a positive one reads as the upper limit, a negative
  // one as the lower. Not a number has no side to fall on and takes the default, so a "Complexity"
  // of NaN must render as 60 and not as 0 or 1000.
  const Case cases[] = {
      {"Complexity", kComplexityID, 1e30f, 1000},         {"Complexity", kComplexityID, kInf, 1000},
      {"Complexity", kComplexityID, -1e30f, 0},           {"Complexity", kComplexityID, kNaN, 60},
      {"Distortion Amplitude", kDistortionAmplitudeID, 1e30f, 2000},
      {"Distortion Amplitude", kDistortionAmplitudeID, -kInf, 0},
      {"Distortion Amplitude", kDistortionAmplitudeID, kNaN, 60},
      {"Vortex Size", kVortexSizeID, kInf, 2000},          {"Vortex Size", kVortexSizeID, -1e30f, 0},
      {"Vortex Size", kVortexSizeID, kNaN, 50},            {"Speed", kSpeedID, 1e30f, 2000},
      {"Speed", kSpeedID, -kInf, 0},                       {"Speed", kSpeedID, kNaN, 50},
      {"Random Seed", kRandomSeedID, 1e30f, 32000},        {"Random Seed", kRandomSeedID, -1e30f, 0},
      {"Random Seed", kRandomSeedID, kNaN, 1},
  };
  const PixWorld source = SmoothPicture(48, 36);
  Settings s;
  s.seed = 7;
  for (const Case& c : cases) {
    const PixWorld damaged = RenderedAt(s, c.id, c.damaged, source);
    EXPECT_TRUE(SameImages(damaged, RenderedAt(s, c.id, c.standsFor, source))) << c.name << " at " << c.damaged;
  }
  // The largest count the limits allow, and its share of the load cap.
  TapHost host;
  // Both values lie far past their limits, so the count expected below is set by the limits and
  // the load cap and not by 1e30 itself.
  Settings most;
  most.complexity = 1e30;
  most.size = 1e30;
  const PixWorld dest(48, 36);
  // The count is read from the parameters as they were set up; nothing is rendered here.
  WithRenderer(host, most, source, dest, 0.0, nullptr, [](SpotTurbulenceRenderer&, SpotTurbulenceParams& p) {
    EXPECT_EQ(p.mVortexCount, 612);  // 10000 x 400 capped to 15000
  });
}

// Whatever the angles, positions and spot values, every sample lies inside the frame.
TEST(SpotTurbulenceBadInput, NonFiniteGeometryStaysInTheFrame) {
  using namespace SpotShapeParams;
  // A point takes two identifiers, x at the base and y one above it, so kPosition1 and kPosition1
  // + 1 damage the two halves of one point separately.
  const uint32_t ids[] = {kDirectionID, kDirectionSpreadID, kPosition1,   kPosition1 + 1, kPosition2,
                          kPosition2 + 1, kPosition3,      kOffset,      kOffset + 1,    kBorderWidth,
                          kAngle,       kCornerRounding};
  const float values[] = {kNaN, kInf, -kInf, 1e30f, -1e30f};
  const long w = 24, h = 18;
  const PixWorld source = SmoothPicture(w, h);
  // Each run damages a single value and leaves the rest of the settings sound: 3 shapes, 2
  // inversions, 12 identifiers and 5 values make 360 runs.
  for (int32_t shape : {int32_t(kSpotNone), int32_t(kSpotRectangle), int32_t(kSpotQuadrilateral)})
    for (bool invert : {false, true})
      for (uint32_t id : ids)
        for (float value : values) {
          TapHost host;
          ValueKeyFrame key;
          Settings s;
          s.shape = shape;
          s.invert = invert;
          // Large against a frame of 24 x 18, so that displaced positions have reason to leave it.
          s.amplitude = 400;
          Apply(key, s);
          key.SetParamValue(id, ParameterValue::FromFloat(value));
          const PixWorld dest{int(w), int(h)};
          WithRenderer(host, key, source, dest, 0.75, nullptr, [&](SpotTurbulenceRenderer& r, SpotTurbulenceParams& p) {
            const Positions at(host, source, dest, p);
            for (size_t i = 0; i < at.x.size(); ++i) {
              // The bounds are inclusive, 0 to 23 across and 0 to 17 down. Written as comparisons
              // that must hold, they also reject NaN, for which every comparison is false.
              ASSERT_TRUE(at.x[i] >= 0.0f && at.x[i] <= float(w - 1)) << std::hex << id << " " << value;
              ASSERT_TRUE(at.y[i] >= 0.0f && at.y[i] <= float(h - 1)) << std::hex << id << " " << value;
            }
            // A failed ASSERT above leaves only the lambda, so that run skips its render and the
            // loops go on with the next one.
            r.Render();
          });
        }
}

TEST(SpotTurbulenceBadInput, EveryShapeItemRenders) {
  const PixWorld source = SmoothPicture(24, 18);
  // The popup offers seven shapes, but a stored number can be any other, so 0 to 255 are all tried
  // with each preview.
  for (int32_t shape = 0; shape < 256; ++shape)
    for (int32_t preview : {0, 1, 2}) {
      Settings s;
      s.shape = shape;
      s.preview = preview;
      TapHost host;
      const PixWorld out = Rendered(host, s, source);
      // Integer levels cannot hold infinity or NaN, so there the check is only that the render
      // completes.
      if constexpr (!multipasstest::kInteger) {
        for (long y = 0; y < 18; ++y)
          for (long x = 0; x < 24; ++x) ASSERT_TRUE(std::isfinite(out.Line(int(y)).pixels[x].red)) << shape;
      }
    }
}

// An image without pixels builds no vortices (its domain has no size to wrap into) and
// renders nothing; one pixel samples itself.
TEST(SpotTurbulenceBadInput, TinyImages) {
  TapHost host;
  const PixWorld empty(0, 0);
  for (bool invert : {false, true}) {
    Settings s = Settings{};
    s.invert = invert;
    s.shape = invert ? kSpotCircle : kSpotNone;
    // The same empty image serves as source and destination, and Render is still called to show
    // that it returns.
    WithRenderer(host, s, empty, empty, 0.5, nullptr, [](SpotTurbulenceRenderer& r, SpotTurbulenceParams& p) {
      EXPECT_EQ(p.mActiveVortexCount, 0);
      r.Render();
    });
  }
  const PixWorld one = SmoothPicture(1, 1);
  for (int quality : {0, 2}) {
    host.quality = quality;
    Settings s;
    s.size = 2000;
    s.amplitude = 2000;
    // In a 1 x 1 image the only position inside the frame is (0, 0), so even a size and an
    // amplitude of 2000 must give the pixel back unchanged.
    EXPECT_TRUE(SameImages(Rendered(host, s, one), one)) << quality;
  }
}

}  // namespace
