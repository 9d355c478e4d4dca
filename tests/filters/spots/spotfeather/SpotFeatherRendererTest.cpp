// The Ruve Vovudir renderer against the feather written out in double over distances measured
// here by their own formulas (a circle, an axis-aligned rectangle), the pinned cases, damaged
// values and the split over the workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "filters/spots/SpotRenderSupport.h"
#include "filters/spots/spotfeather/SpotFeatherParams.h"
#include "filters/spots/spotfeather/SpotFeatherRenderer.h"
#include "ui/spot/SpotShape.h"

using namespace SpotFeatherFilterNS;
using namespace spotrender;

namespace {

constexpr int kW = 64, kH = 48;

struct Setting {
  std::string name;
  bool rectangle = false;
  int position = 1;  // Inside, Centered, Outside
  int option = kMatteSpot;
  float addOriginal = 100.0f;
  float border = 12.0f;
};

// The circle about (32, 24) through (47, 24); the rectangle (14, 10) .. (50, 38).
double Distance(bool rectangle, double x, double y) {
  if (!rectangle) return std::hypot(x - 32.0, y - 24.0) - 15.0;
  const double dx = std::max(14.0 - x, x - 50.0), dy = std::max(10.0 - y, y - 38.0);
  if (dx <= 0 && dy <= 0) return std::max(dx, dy);
  return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
}

void Fill(ValueKeyFrame& keys, const Setting& s) {
  const double circle[8] = {32, 24, 47, 24, 0, 0, 0, 0};
  const double box[8] = {14, 10, 50, 38, 0, 0, 0, 0};
  SetSpot(keys, s.rectangle ? kSpotRectangle : kSpotCircle, s.rectangle ? box : circle, kW, kH, s.border, s.position);
  SetInt(keys, kCompositeOptionsID, s.option);
  SetFloat(keys, kAddOriginalID, s.addOriginal);
}

// The feathered alpha in double; the integer builds truncate the ramp to a level, then the
// product with "Add Original" again.
double ExpectedAlpha(const Setting& s, double A, double d) {
  const double b = s.border, H = s.position == 0 ? b : (s.position == 2 ? 0.0 : b / 2), inv = 1.0 / (b + 1e-9);
  const double g = s.addOriginal / 100.0;
  const double one = BuildTraits::kIsInteger ? kWhite : 1.0;
  const double a = A * one;
  double r;
  if (s.option == kMatteSpot) r = d < -H ? a : std::clamp(a * (1 - (d + H) * inv), 0.0, one);
  else r = d < -H ? 0.0 : std::clamp(d <= b - H ? a * (d + H) * inv : a, 0.0, one);
  if (!BuildTraits::kIsInteger) return r * g;
  return std::floor(std::floor(r) * g) / kWhite;
}

TEST(SpotFeatherRenderer, MatchesTheFeatherWrittenOutInDouble) {
  PixWorld source(kW, kH);
  FillSource(source, BuildTraits::kIsInteger ? 1.0 : 1.6);
  for (bool rectangle : {false, true})
    for (int position : {0, 1, 2})
      for (int option : {kMatteSpot, kMatteInverseSpot})
        for (float add : {100.0f, 50.0f}) {
          const Setting s{rectangle ? "rectangle" : "circle", rectangle, position, option, add};
          SCOPED_TRACE(s.name + " position " + std::to_string(position) + " option " + std::to_string(option) +
                       " add " + std::to_string(add));
          ValueKeyFrame keys;
          Fill(keys, s);
          PixWorld destination(kW, kH);
          SpotFeatherParams params(static_cast<Host*>(nullptr), destination);
          ASSERT_TRUE(SpotFeatherRenderer(nullptr, keys, source, destination, params).Render());
          const double tolerance = BuildTraits::kIsInteger ? 1.0 / kWhite + 1e-9 : 1e-5;
          int failures = 0;
          for (long y = 0; y < kH && failures < 5; ++y)
            for (long x = 0; x < kW && failures < 5; ++x) {
              const Colour in = At(source, x, y), out = At(destination, x, y);
              const double want = ExpectedAlpha(s, in.alpha, Distance(rectangle, double(x), double(y)));
              if (std::fabs(out.alpha - want) > tolerance) {
                ADD_FAILURE() << x << ", " << y << ": " << out.alpha << " vs " << want;
                ++failures;
              }
              // Colours are never touched.
              EXPECT_EQ(out.red, in.red);
              EXPECT_EQ(out.green, in.green);
              EXPECT_EQ(out.blue, in.blue);
            }
        }
}

// A circle of radius 100 on a 300 x 300 layer, border 50: alpha along the row through the
// centre, at distance d from the outline.
double AlphaAt(int position, int option, float add, double d, double sourceAlpha = 1.0) {
  ValueKeyFrame keys;
  const double circle[8] = {150, 150, 250, 150, 0, 0, 0, 0};
  SetSpot(keys, kSpotCircle, circle, 300, 300, 50.0f, position);
  SetInt(keys, kCompositeOptionsID, option);
  SetFloat(keys, kAddOriginalID, add);
  PixWorld source(300, 300), destination(300, 300);
  const Pix level = PixOf(sourceAlpha, 0.2, 0.4, 0.6);
  const ImageView v = ViewOf(source.GetImage());
  for (long y = 0; y < 300; ++y) std::fill(v.PixelRow<Pix>(y), v.PixelRow<Pix>(y) + 300, level);
  SpotFeatherParams params(static_cast<Host*>(nullptr), destination);
  SpotFeatherRenderer(nullptr, keys, source, destination, params).Render();
  return At(destination, long(250 + d), 150).alpha;
}

TEST(SpotFeatherRenderer, DefaultsAndBorderPositionsOnACircle) {
  const double level = BuildTraits::kIsInteger ? 1.0 / kWhite : 1e-6;
  // Centered: unchanged deeper than 25 inside, half on the outline, nothing from 25 out.
  EXPECT_NEAR(AlphaAt(1, kMatteSpot, 100, -30), 1.0, level);
  EXPECT_NEAR(AlphaAt(1, kMatteSpot, 100, -12), 0.74, level);
  EXPECT_NEAR(AlphaAt(1, kMatteSpot, 100, 0), 0.5, level);
  EXPECT_NEAR(AlphaAt(1, kMatteSpot, 100, 25), 0.0, level);
  EXPECT_NEAR(AlphaAt(1, kMatteSpot, 100, 40), 0.0, level);
  // Inside ramps from -50 to 0, Outside from 0 to 50.
  EXPECT_NEAR(AlphaAt(0, kMatteSpot, 100, -50), 1.0, level);
  EXPECT_NEAR(AlphaAt(0, kMatteSpot, 100, -25), 0.5, level);
  EXPECT_NEAR(AlphaAt(0, kMatteSpot, 100, 0), 0.0, level);
  EXPECT_NEAR(AlphaAt(2, kMatteSpot, 100, 0), 1.0, level);
  EXPECT_NEAR(AlphaAt(2, kMatteSpot, 100, 25), 0.5, level);
  EXPECT_NEAR(AlphaAt(2, kMatteSpot, 100, 50), 0.0, level);
  // The inverse with Outside: transparent inside, 0 on the outline to full at 50 out, kept beyond.
  EXPECT_EQ(AlphaAt(2, kMatteInverseSpot, 100, -10), 0.0);
  EXPECT_NEAR(AlphaAt(2, kMatteInverseSpot, 100, 0), 0.0, level);
  EXPECT_NEAR(AlphaAt(2, kMatteInverseSpot, 100, 25), 0.5, level);
  EXPECT_NEAR(AlphaAt(2, kMatteInverseSpot, 100, 49), 0.98, level);
  EXPECT_NEAR(AlphaAt(2, kMatteInverseSpot, 100, -250), 1.0, level);  // x = 0: 50 outside
  // "Add Original" 0 clears every alpha; 50 halves even the untouched inside.
  for (double d : {-60.0, 0.0, 40.0}) EXPECT_EQ(AlphaAt(1, kMatteSpot, 0, d), 0.0) << d;
  EXPECT_NEAR(AlphaAt(1, kMatteSpot, 50, -60), 0.5, level);
  EXPECT_NEAR(AlphaAt(1, kMatteSpot, 50, -90, 0.5), 0.25, level);
}

// A float alpha above 1 is kept inside the spot by "Matte Spot" but limited where the ramp
// applies, and in the inverse option's outer region.
TEST(SpotFeatherRenderer, FloatAlphaAboveOne) {
  if (BuildTraits::kIsInteger) GTEST_SKIP() << "integer alpha cannot exceed full scale";
  EXPECT_FLOAT_EQ(float(AlphaAt(1, kMatteSpot, 100, -40, 1.8)), 1.8f);
  EXPECT_FLOAT_EQ(float(AlphaAt(1, kMatteSpot, 100, -24, 1.8)), 1.0f);
  EXPECT_NEAR(AlphaAt(1, kMatteSpot, 100, 10, 1.8), 1.8 * 0.3, 1e-5);
  EXPECT_FLOAT_EQ(float(AlphaAt(1, kMatteInverseSpot, 100, 40, 1.8)), 1.0f);
}

TEST(SpotFeatherRenderer, DamagedValuesKeepPixelsDefined) {
  using namespace SpotShapeParams;
  const float bad[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f};
  const uint32_t values[] = {kAddOriginalID, kBorderWidth, kCornerRounding, kAngle,    kPosition1, kPosition1 + 1,
                             kPosition2,     kPosition3,   kOffset,         kOffset + 1};
  PixWorld source(24, 16);
  FillSource(source);
  for (uint32_t id : values)
    for (float value : bad)
      for (int shape : {kSpotCircle, kSpotRectangle, kSpotEllipse, kSpotTriangle}) {
        ValueKeyFrame keys;
        const double points[8] = {12, 8, 20, 12, 6, 14, 3, 3};
        SetSpot(keys, shape, points, 24, 16, 6.0f, 1, 2.0f);
        SetFloat(keys, kAddOriginalID, 100.0f);
        SetFloat(keys, id, value);
        PixWorld destination(24, 16);
        SpotFeatherParams params(static_cast<Host*>(nullptr), destination);
        SpotFeatherRenderer(nullptr, keys, source, destination, params).Render();
        for (long y = 0; y < 16; ++y)
          for (long x = 0; x < 24; ++x) {
            const Colour c = At(destination, x, y);
            ASSERT_TRUE(Defined(c) && c.alpha >= 0.0 && c.alpha <= 1.0) << std::hex << id << " = " << value;
          }
      }
  // A border that is not a number falls back to the default 50 instead of making every alpha NaN.
  ValueKeyFrame keys;
  const double circle[8] = {12, 8, 20, 8, 0, 0, 0, 0};
  SetSpot(keys, kSpotCircle, circle, 24, 16, NAN, 1);
  PixWorld destination(24, 16);
  SpotFeatherParams params(static_cast<Host*>(nullptr), destination);
  SpotFeatherRenderer renderer(nullptr, keys, source, destination, params);
  EXPECT_EQ(params.mSpotShape->mBorderWidth, 50.0f);
  EXPECT_EQ(params.mBandOffset, 25.0f);
  // Items beyond the popups' lists: an unknown composite option keeps the outside, an unknown
  // border position centres the band.
  for (int item : {3, 255, -1}) {
    ValueKeyFrame more;
    SetSpot(more, kSpotCircle, circle, 24, 16, 10.0f, item);
    SetInt(more, kCompositeOptionsID, item);
    SpotFeatherParams p(static_cast<Host*>(nullptr), destination);
    SpotFeatherRenderer r(nullptr, more, source, destination, p);
    EXPECT_EQ(p.mBandOffset, 5.0f) << item;
    EXPECT_TRUE(r.Render());
  }
}

TEST(SpotFeatherRenderer, TinyAndEmptyImages) {
  for (int size : {0, 1}) {
    ValueKeyFrame keys;
    const double circle[8] = {0, 0, 1, 0, 0, 0, 0, 0};
    SetSpot(keys, kSpotCircle, circle, 1, 1, 50.0f, 1);
    SetFloat(keys, kAddOriginalID, 100.0f);
    PixWorld source(size, size), destination(size, size);
    if (size > 0) FillSource(source);
    SpotFeatherParams params(static_cast<Host*>(nullptr), destination);
    EXPECT_TRUE(SpotFeatherRenderer(nullptr, keys, source, destination, params).Render()) << size;
    if (size > 0) EXPECT_TRUE(Defined(At(destination, 0, 0)));
  }
}

TEST(SpotFeatherRenderer, OneAndSixteenWorkersRenderAlike) {
  PixWorld source(173, 131);
  FillSource(source);
  for (int option : {kMatteSpot, kMatteInverseSpot}) {
    ValueKeyFrame keys;
    const double ellipse[8] = {86, 65, 140, 90, 120, 30, 0, 0};
    SetSpot(keys, kSpotEllipse, ellipse, 173, 131, 30.0f, option == kMatteSpot ? 1 : 2);
    SetInt(keys, kCompositeOptionsID, option);
    SetFloat(keys, kAddOriginalID, 70.0f);
    const std::vector<Pix> one = RenderAt<SpotFeatherParams, SpotFeatherRenderer>(keys, source, 1);
    const std::vector<Pix> sixteen = RenderAt<SpotFeatherParams, SpotFeatherRenderer>(keys, source, 16);
    EXPECT_TRUE(BitIdentical(one, sixteen)) << option;
  }
}

TEST(SpotFeatherRenderer, StopsWhenTheHostAsks) {
  multipasstest::TapHost host;
  host.stopFrom = 0;
  PixWorld source(40, 200), destination(40, 200);
  FillSource(source);
  ValueKeyFrame keys;
  const double circle[8] = {20, 100, 30, 100, 0, 0, 0, 0};
  SetSpot(keys, kSpotCircle, circle, 40, 200, 10.0f, 1);
  SpotFeatherParams params(&host, destination);
  EXPECT_FALSE(SpotFeatherRenderer(&host, keys, source, destination, params).Render());
}

}  // namespace
