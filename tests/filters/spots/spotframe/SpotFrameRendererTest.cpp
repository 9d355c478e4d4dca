// The Rivu Dozid renderer: the shading of a rectangle frame's four sides, the Double style's
// flip and flattening at the split, the mitre across a corner's bisector, every keying mode
// against the band written out in double over the rectangle's own distance and normal, the
// pinned cases, damaged values and the split over the workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "filters/spots/SpotRenderSupport.h"
#include "filters/spots/spotframe/SpotFrameParams.h"
#include "filters/spots/spotframe/SpotFramePass.h"
#include "filters/spots/spotframe/SpotFrameRenderer.h"
#include "image/render/GenericXYProcess.h"
#include "ui/spot/SpotShape.h"

using namespace SpotFrameFilterNS;
using namespace spotrender;

constexpr double kPi = 3.14159265358979323846;

namespace {

struct Setting {
  std::string name;
  int style = kSingle;
  float bevelOffset = 0.0f;
  int keying = kKeyNone;
  float opacity = 100.0f;
  float lightAngle = -60.0f;
  float intensity = 1.0f;
  float border = 20.0f;
  Pix32 frame = Pix32{{255, 0, 0, 255}};
  Pix32 light = Pix32{{255, 255, 255, 255}};
};

void Fill(ValueKeyFrame& keys, const Setting& s) {
  SetInt(keys, kFrameStyleID, s.style);
  SetFloat(keys, kBevelOffsetID, s.bevelOffset);
  SetInt(keys, kFrameKeyingID, s.keying);
  SetFloat(keys, kFrameOpacityID, s.opacity);
  SetFloat(keys, kLightAngleID, s.lightAngle);
  SetFloat(keys, kLightIntensityID, s.intensity);
  keys.SetParamValue(kFrameColorID, ParameterValue::FromColour(s.frame));
  keys.SetParamValue(kLightColorID, ParameterValue::FromColour(s.light));
}

// A 200 x 100 rectangle in a 400 x 300 layer of opaque grey, rendered with `s`.
struct Shaded {
  explicit Shaded(const Setting& s) : source(400, 300), destination(400, 300) {
    ValueKeyFrame keys;
    const double box[8] = {100, 100, 300, 200, 0, 0, 0, 0};
    SetSpot(keys, kSpotRectangle, box, 400, 300, s.border, 1);
    Fill(keys, s);
    const Pix grey = PixOf(1, 0.5, 0.5, 0.5);
    const ImageView v = ViewOf(source.GetImage());
    for (long y = 0; y < 300; ++y) std::fill(v.PixelRow<Pix>(y), v.PixelRow<Pix>(y) + 400, grey);
    SpotFrameParams params(static_cast<Host*>(nullptr), destination);
    SpotFrameRenderer(nullptr, keys, source, destination, params).Render();
  }
  // The shade s is the red channel: a blue frame lit with white.
  double ShadeAt(long x, long y) const { return At(destination, x, y).red; }
  PixWorld source, destination;
};

const double kLevel = BuildTraits::kIsInteger ? 1.0 / kWhite : 1e-4;

TEST(SpotFrameRenderer, SidesShadeByTheirOutwardDirection) {
  const Shaded single(Setting{"single"});
  EXPECT_NEAR(single.ShadeAt(200, 105), 0.75, kLevel);    // top
  EXPECT_NEAR(single.ShadeAt(200, 195), 0.25, kLevel);    // bottom
  EXPECT_NEAR(single.ShadeAt(105, 150), 0.9330127, kLevel);  // left
  EXPECT_NEAR(single.ShadeAt(295, 150), 0.0669873, kLevel);  // right
  const Colour top = At(single.destination, 200, 105);
  EXPECT_NEAR(top.alpha, 1.0, kLevel);
  EXPECT_NEAR(top.green, 0.75, kLevel);
  // The float build keeps the lit colour above 1; the integer builds clamp it to full scale.
  EXPECT_NEAR(top.blue, BuildTraits::kIsInteger ? 1.0 : 1.75, kLevel);
  // Outside the band the source stays.
  EXPECT_EQ(At(single.destination, 200, 96).red, At(single.source, 200, 96).red);
  EXPECT_EQ(At(single.destination, 200, 150).red, At(single.source, 200, 150).red);
}

// Border 20 and "Bevel Offset" 0 put the split at h = -7: below it the direction is negated,
// within 2 pixels of it scaled by |h - split| / 2.
TEST(SpotFrameRenderer, DoubleFlipsBelowTheSplitAndFlattensAtIt) {
  const Shaded doubled(Setting{"double", kDouble});
  const std::pair<long, double> rows[] = {{103, 0.75}, {106, 0.625}, {107, 0.5}, {108, 0.375}, {112, 0.25}, {114, 0.25}};
  for (auto [y, s] : rows) EXPECT_NEAR(doubled.ShadeAt(200, y), s, kLevel) << y;
  // "Bevel Offset" 100 moves the split to 0.95 of the band: h = -0.0 .. -1 near the outline.
  const Shaded outer(Setting{"double, offset 100", kDouble, 100.0f});
  EXPECT_NEAR(outer.ShadeAt(200, 110), 0.25, kLevel);
  const Shaded inner(Setting{"double, offset -100", kDouble, -100.0f});
  EXPECT_NEAR(inner.ShadeAt(200, 110), 0.75, kLevel);
}

// At the corner (100, 100) the direction turns from the top edge's normal to the left edge's
// across the bisector, over |d1 - d2| < 1 / H = 2.
TEST(SpotFrameRenderer, CornerMitreTurnsAcrossTheBisector) {
  const Shaded single(Setting{"single"});
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  auto shade = [&](double nx, double ny) { return (1 - (nx * c + ny * s)) * 0.5; };
  EXPECT_NEAR(single.ShadeAt(110, 110), shade(-0.5, -0.5), kLevel);
  EXPECT_NEAR(single.ShadeAt(111, 110), shade(-0.25, -0.75), kLevel);
  EXPECT_NEAR(single.ShadeAt(110, 111), shade(-0.75, -0.25), kLevel);
  EXPECT_NEAR(single.ShadeAt(112, 110), 0.75, kLevel);
  EXPECT_NEAR(single.ShadeAt(110, 112), shade(-1, 0), kLevel);
}

TEST(SpotFrameRenderer, RoundShapesHaveNoMitres) {
  for (int shape : {kSpotCircle, kSpotEllipse}) {
    ValueKeyFrame keys;
    const double points[8] = {60, 50, 100, 50, 60, 20, 0, 0};
    SetSpot(keys, shape, points, 120, 100, 20.0f, 1);
    Fill(keys, Setting{});
    PixWorld destination(120, 100);
    SpotFrameParams params(static_cast<Host*>(nullptr), destination);
    SpotFrameRenderer renderer(nullptr, keys, destination, destination, params);
    EXPECT_EQ(params.mMitreCorners, 0) << shape;
  }
  ValueKeyFrame keys;
  const double triangle[8] = {10, 10, 110, 10, 60, 90, 0, 0};
  SetSpot(keys, kSpotTriangle, triangle, 120, 100, 20.0f, 1);
  PixWorld destination(120, 100);
  SpotFrameParams params(static_cast<Host*>(nullptr), destination);
  SpotFrameRenderer renderer(nullptr, keys, destination, destination, params);
  ASSERT_EQ(params.mMitreCorners, 3);
  // Every corner's mitre reaches to the incentre, the corners weighted by the opposite sides.
  const SpotXY* c = params.mSpotShape->mCorner;
  const double a = std::hypot(c[1].x - c[2].x, c[1].y - c[2].y), b = std::hypot(c[2].x - c[0].x, c[2].y - c[0].y);
  const double e = std::hypot(c[0].x - c[1].x, c[0].y - c[1].y);
  const double incentreX = (a * c[0].x + b * c[1].x + e * c[2].x) / (a + b + e);
  const double incentreY = (a * c[0].y + b * c[1].y + e * c[2].y) / (a + b + e);
  for (int k = 0; k < 3; ++k) {
    const SpotXY p = c[k];
    EXPECT_NEAR(params.mMitreLength[k], std::hypot(incentreX - p.x, incentreY - p.y), 1e-3) << k;
  }
}

// The band written out in double for the rectangle (16, 24) .. (112, 72) on a 128 x 96 layer
// (every position a fraction the key frame holds exactly).
constexpr int kW = 128, kH = 96;
constexpr double kX0 = 16, kY0 = 24, kX1 = 112, kY1 = 72;

struct Outline {
  double h, nx, ny;
  bool known;  // false beyond a corner outside, where the direction is not one edge's
};

Outline RectangleOutline(double x, double y) {
  const double left = kX0 - x, right = x - kX1, top = kY0 - y, bottom = y - kY1;
  const double dx = std::max(left, right), dy = std::max(top, bottom);
  if (dx > 0 && dy > 0) return {std::hypot(dx, dy), 0, 0, false};
  if (dx > 0) return {dx, left > right ? -1.0 : 1.0, 0, true};
  if (dy > 0) return {dy, 0, top > bottom ? -1.0 : 1.0, true};
  // A corner itself has no one nearest edge and no mitre.
  if (dx == 0 && dy == 0) return {0, 0, 0, false};
  // Inside: the nearest edge (ties lie on the bisectors, where the mitre decides).
  const double d[4] = {left, right, top, bottom};
  const int k = int(std::max_element(d, d + 4) - d);
  const double n[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  return {d[k], n[k][0], n[k][1], true};
}

// The corners in the spot's order, each with its two edges' outward normals (edge to the next
// corner first); the mitre reaches 24 x sqrt(2) from each.
void Mitre(double x, double y, double& nx, double& ny) {
  const double corners[4][2] = {{kX0, kY0}, {kX1, kY0}, {kX1, kY1}, {kX0, kY1}};
  const double normals[4][2][2] = {{{0, -1}, {-1, 0}}, {{1, 0}, {0, -1}}, {{0, 1}, {1, 0}}, {{-1, 0}, {0, 1}}};
  const double reach = 24 * std::sqrt(2.0), H = 0.5;
  for (int k = 0; k < 4; ++k) {
    const double dx = x - corners[k][0], dy = y - corners[k][1];
    const double* n1 = normals[k][0];
    const double* n2 = normals[k][1];
    const double d1 = std::fabs(dx * n1[0] + dy * n1[1]), d2 = std::fabs(dx * n2[0] + dy * n2[1]);
    if (!(std::fabs(d1 - d2) < 1 / H && d1 + d2 > 0 && std::hypot(dx, dy) < reach)) continue;
    const double* nn = d1 < d2 ? n1 : n2;
    const double* nf = d1 < d2 ? n2 : n1;
    const double t = 0.5 * H * std::fabs(d1 - d2);
    nx = 0.5 * (nn[0] + nf[0]) + t * (nn[0] - nf[0]);
    ny = 0.5 * (nn[1] + nf[1]) + t * (nn[1] - nf[1]);
  }
}

Colour ExpectedFrame(const Setting& s, const Colour& src, double x, double y, bool& known) {
  const Outline o = RectangleOutline(x, y);
  known = o.known;
  const double w = std::max(3.0, double(s.border)), inner = 3 - w;
  const double bevel = (1 + s.bevelOffset * 0.01 * 0.9) * 0.5, split = w * bevel + 3 - w;
  const bool keyInside = s.keying == kKeyInside || s.keying == kKeyOutsideInside;
  const bool keyOutside = s.keying == kKeyOutside || s.keying == kKeyOutsideInside;
  const bool keyFrame = s.keying == kKeyFrame;
  const double p = s.border < 3 ? 0.0 : s.opacity / 100.0;
  if (o.h > 3) return {keyOutside ? 0.0 : src.alpha, src.red, src.green, src.blue};
  if (o.h < inner) return {keyInside ? 0.0 : src.alpha, src.red, src.green, src.blue};
  double nx = o.nx, ny = o.ny;
  Mitre(x, y, nx, ny);
  if (s.style == kDouble) {
    if (o.h <= split) nx = -nx, ny = -ny;
    if (std::fabs(o.h - split) <= 2) nx *= std::fabs(o.h - split) * 0.5, ny *= std::fabs(o.h - split) * 0.5;
  }
  const double theta = s.lightAngle * kPi / 180 + kPi / 2;
  const double shade = (1 - (nx * std::cos(theta) + ny * std::sin(theta))) * 0.5;
  const double frame[3] = {s.frame.red / 255.0, s.frame.green / 255.0, s.frame.blue / 255.0};
  const double light[3] = {s.light.red / 255.0, s.light.green / 255.0, s.light.blue / 255.0};
  const double source[3] = {src.red, src.green, src.blue};
  double lit[3], colour[3], alpha;
  for (int c = 0; c < 3; ++c) {
    lit[c] = frame[c] + shade * s.intensity * light[c];
    if (BuildTraits::kIsInteger) lit[c] = std::min(lit[c], 1.0);
  }
  const double A = src.alpha, a = o.h - inner, b = 3 - o.h;
  double q = 1;
  bool ramp = true, keyed = false;
  if (a <= 3) q = a / 3, keyed = keyInside;
  else if (b < 3) q = b / 3, keyed = keyOutside;
  else ramp = false;
  if (!ramp || keyed) {
    alpha = !ramp ? (keyFrame ? 0.0 : 1.0) : q;
    for (int c = 0; c < 3; ++c) colour[c] = lit[c];
  } else if (keyFrame) {
    alpha = (1 - q) * A;
    for (int c = 0; c < 3; ++c) colour[c] = source[c];
  } else {
    alpha = q + (1 - q) * A;
    for (int c = 0; c < 3; ++c) colour[c] = (lit[c] * q + source[c] * A * (1 - q)) / (alpha + 1.1920929e-7);
  }
  if (p < 0.995) {
    if ((keyOutside && o.h > 0) || keyFrame || (keyInside && a <= 3)) alpha *= (1 - p) * A + p;
    else alpha = (1 - q * p) * A + q * p;
    for (int c = 0; c < 3; ++c)
      colour[c] = ((1 - p) * A * source[c] + p * std::min(1.0, colour[c])) / ((1 - p) * A + p + 1.1920929e-7);
    alpha = std::clamp(alpha, 0.0, 1.0);
  }
  return {alpha, colour[0], colour[1], colour[2]};
}

TEST(SpotFrameRenderer, KeyingAndOpacityMatchTheBandWrittenOutInDouble) {
  PixWorld source(kW, kH);
  FillSource(source);
  int checked = 0;
  for (int keying = kKeyNone; keying <= kKeyOutsideInside; ++keying)
    for (float opacity : {100.0f, 50.0f})
      for (int style : {kSingle, kDouble}) {
        Setting s{"keying " + std::to_string(keying) + " opacity " + std::to_string(opacity) + " style " +
                      std::to_string(style),
                  style, 40.0f, keying, opacity, 30.0f, 0.8f, 12.0f, Pix32{{255, 200, 100, 50}}, Pix32{{255, 255, 230, 128}}};
        SCOPED_TRACE(s.name);
        ValueKeyFrame keys;
        const double box[8] = {kX0, kY0, kX1, kY1, 0, 0, 0, 0};
        SetSpot(keys, kSpotRectangle, box, kW, kH, s.border, 1);
        Fill(keys, s);
        PixWorld destination(kW, kH);
        SpotFrameParams params(static_cast<Host*>(nullptr), destination);
        ASSERT_TRUE(SpotFrameRenderer(nullptr, keys, source, destination, params).Render());
        int failures = 0;
        for (long y = 0; y < kH && failures < 5; ++y)
          for (long x = 0; x < kW && failures < 5; ++x) {
            bool known = true;
            const Colour in = At(source, x, y);
            const Colour want = ExpectedFrame(s, in, double(x), double(y), known);
            if (!known) continue;
            const Colour got = At(destination, x, y);
            const double w[4] = {want.alpha, want.red, want.green, want.blue};
            const double g[4] = {got.alpha, got.red, got.green, got.blue};
            for (int c = 0; c < 4; ++c) {
              const double limited = BuildTraits::kIsInteger ? std::clamp(w[c], 0.0, 1.0) : w[c];
              const double tolerance = BuildTraits::kIsInteger ? 1.0 / kWhite + 1e-6 : 1e-5;
              // Colours under a vanishing alpha carry no weight.
              if (c > 0 && w[0] < 1e-3) continue;
              if (std::fabs(g[c] - limited) > tolerance) {
                ADD_FAILURE() << x << ", " << y << " channel " << c << ": " << g[c] << " vs " << limited;
                ++failures;
              }
            }
            ++checked;
          }
      }
  EXPECT_GT(checked, 16 * kW * kH);  // all but the corners outside
}

// Borders of 0, 1 and 2 are drawn 3 wide without colour; keying still applies. "Frame Opacity"
// 99.5 draws the frame fully.
TEST(SpotFrameRenderer, ThinBordersDrawNoFrameAndOpacityNearFullDrawsFully) {
  PixWorld source(kW, kH);
  FillSource(source);
  const double box[8] = {kX0, kY0, kX1, kY1, 0, 0, 0, 0};
  for (float border : {0.0f, 1.0f, 2.0f}) {
    ValueKeyFrame keys;
    SetSpot(keys, kSpotRectangle, box, kW, kH, border, 1);
    Fill(keys, Setting{"thin", kSingle, 0, kKeyInside});
    PixWorld destination(kW, kH);
    SpotFrameParams params(static_cast<Host*>(nullptr), destination);
    SpotFrameRenderer(nullptr, keys, source, destination, params).Render();
    EXPECT_EQ(params.mFrameOpacity, 0.0f);
    EXPECT_EQ(params.mSpotShape->mBorderWidth, 3.0f);
    // Well inside transparent, outside the source; in the band (h = 2, the inner ramp, keyed)
    // the source's colour under no frame.
    EXPECT_EQ(At(destination, 64, 48).alpha, 0.0) << border;
    EXPECT_EQ(At(destination, 64, 10).alpha, At(source, 64, 10).alpha) << border;
    const Colour beside = At(destination, 64, 22), under = At(source, 64, 22);
    EXPECT_NEAR(beside.red, under.red, 2.0 / kWhite) << border;
  }
  for (float opacity : {99.5f, 100.0f}) {
    ValueKeyFrame keys;
    SetSpot(keys, kSpotRectangle, box, kW, kH, 12.0f, 1);
    Fill(keys, Setting{"opaque", kSingle, 0, kKeyNone, opacity});
    PixWorld destination(kW, kH);
    SpotFrameParams params(static_cast<Host*>(nullptr), destination);
    SpotFrameRenderer(nullptr, keys, source, destination, params).Render();
    EXPECT_NEAR(At(destination, 64, 28).alpha, 1.0, kLevel) << opacity;
  }
}

// The keyed frame's edges are soft over 3 pixels: with Key Frame the inner edge fades the
// source out over h = -9 .. -6 and the outer one in over 0 .. 3 (border 12).
TEST(SpotFrameRenderer, KeyFrameEdgesAreSoftOverThreePixels) {
  PixWorld source(kW, kH);
  const ImageView v = ViewOf(source.GetImage());
  const Pix opaque = PixOf(1, 0, 0, 0);
  for (long y = 0; y < kH; ++y) std::fill(v.PixelRow<Pix>(y), v.PixelRow<Pix>(y) + kW, opaque);
  ValueKeyFrame keys;
  const double box[8] = {kX0, kY0, kX1, kY1, 0, 0, 0, 0};
  SetSpot(keys, kSpotRectangle, box, kW, kH, 12.0f, 1);
  Fill(keys, Setting{"key frame", kSingle, 0, kKeyFrame});
  PixWorld destination(kW, kH);
  SpotFrameParams params(static_cast<Host*>(nullptr), destination);
  SpotFrameRenderer(nullptr, keys, source, destination, params).Render();
  // Column 64 from the top edge down: y = 21 is h = 3, y = 33 is h = -9.
  EXPECT_NEAR(At(destination, 64, 20).alpha, 1.0, kLevel);   // outside the band
  EXPECT_NEAR(At(destination, 64, 22).alpha, 2.0 / 3, kLevel);  // b = 1: q = 1/3, alpha 1 - q
  EXPECT_NEAR(At(destination, 64, 23).alpha, 1.0 / 3, kLevel);
  EXPECT_NEAR(At(destination, 64, 27).alpha, 0.0, kLevel);   // the frame itself
  EXPECT_NEAR(At(destination, 64, 31).alpha, 1.0 / 3, kLevel);  // a = 2
  EXPECT_NEAR(At(destination, 64, 32).alpha, 2.0 / 3, kLevel);  // a = 1
  EXPECT_NEAR(At(destination, 64, 34).alpha, 1.0, kLevel);
}

// A quadrilateral the spot leaves unclassified gives no direction: its frame shades flat. No
// four points keep that kind through the classification, so the kind is set on a prepared spot,
// whose distance is then measured from the origin.
TEST(SpotFrameRenderer, UnclassifiedQuadrilateralShadesFlat) {
  ValueKeyFrame keys;
  const double quad[8] = {20, 20, 100, 25, 90, 80, 25, 70};
  SetSpot(keys, kSpotQuadrilateral, quad, 120, 100, 12.0f, 1);
  Fill(keys, Setting{"quad"});
  PixWorld source(120, 100), destination(120, 100);
  FillSource(source);
  SpotFrameParams params(static_cast<Host*>(nullptr), destination);
  SpotFrameRenderer renderer(nullptr, keys, source, destination, params);
  params.mSpotShape->mShape = kSpotQuadrilateral;
  params.mMitreCorners = 0;
  SpotFramePass pass(&source, &destination, nullptr, &params);
  ASSERT_FALSE(GenericXYProcess(nullptr, &source, &destination, false, 0).Process(pass, kModeRowBlocks));
  // At the origin h = 0, the band's opaque middle: a blue frame lit with white at s = 0.5.
  const Colour c = At(destination, 0, 0);
  EXPECT_NEAR(c.alpha, 1.0, kLevel);
  EXPECT_NEAR(c.red, 0.5, kLevel);
  EXPECT_NEAR(c.blue, BuildTraits::kIsInteger ? 1.0 : 1.5, kLevel);
}

TEST(SpotFrameRenderer, DamagedValuesKeepPixelsDefined) {
  using namespace SpotShapeParams;
  const float bad[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f};
  const uint32_t values[] = {kLightIntensityID, kLightAngleID, kBevelOffsetID, kFrameOpacityID, kBorderWidth,
                             kCornerRounding,   kAngle,        kPosition1,     kPosition1 + 1, kPosition2,
                             kPosition3,        kOffset};
  PixWorld source(24, 16);
  FillSource(source);
  for (uint32_t id : values)
    for (float value : bad)
      for (int shape : {kSpotRectangle, kSpotCircle, kSpotTriangle, kSpotParallelogram}) {
        ValueKeyFrame keys;
        const double points[8] = {4, 3, 20, 12, 12, 14, 3, 13};
        SetSpot(keys, shape, points, 24, 16, 6.0f, 1, 2.0f);
        Fill(keys, Setting{"bad", kDouble, 10, kKeyNone, 60});
        SetFloat(keys, id, value);
        PixWorld destination(24, 16);
        SpotFrameParams params(static_cast<Host*>(nullptr), destination);
        SpotFrameRenderer(nullptr, keys, source, destination, params).Render();
        for (long y = 0; y < 16; ++y)
          for (long x = 0; x < 24; ++x) ASSERT_TRUE(Defined(At(destination, x, y))) << std::hex << id << " = " << value;
      }
  // Items beyond the popups' lists draw a Single frame and key nothing.
  for (int item : {5, 255, -1}) {
    ValueKeyFrame keys;
    const double box[8] = {4, 3, 20, 12, 0, 0, 0, 0};
    SetSpot(keys, kSpotRectangle, box, 24, 16, 6.0f, 1);
    Fill(keys, Setting{"items", item, 0, item});
    PixWorld destination(24, 16);
    SpotFrameParams params(static_cast<Host*>(nullptr), destination);
    EXPECT_TRUE(SpotFrameRenderer(nullptr, keys, source, destination, params).Render());
    EXPECT_EQ(At(destination, 0, 0).alpha, At(source, 0, 0).alpha) << item;
  }
  for (int size : {0, 1}) {
    ValueKeyFrame keys;
    const double box[8] = {0, 0, 1, 1, 0, 0, 0, 0};
    SetSpot(keys, kSpotRectangle, box, 1, 1, 20.0f, 1);
    Fill(keys, Setting{});
    PixWorld tiny(size, size), out(size, size);
    if (size > 0) FillSource(tiny);
    SpotFrameParams params(static_cast<Host*>(nullptr), out);
    EXPECT_TRUE(SpotFrameRenderer(nullptr, keys, tiny, out, params).Render()) << size;
    if (size > 0) EXPECT_TRUE(Defined(At(out, 0, 0)));
  }
}

// Positions 1 and 2 within 0.009 of each other in x or y are moved 0.01 apart.
TEST(SpotFrameRenderer, CoincidentFirstPositionsAreSeparated) {
  ValueKeyFrame keys;
  const double same[8] = {40, 30, 40, 30, 0, 0, 0, 0};
  SetSpot(keys, kSpotRectangle, same, 80, 60, 10.0f, 1);
  Fill(keys, Setting{});
  PixWorld destination(80, 60);
  SpotFrameParams params(static_cast<Host*>(nullptr), destination);
  SpotFrameRenderer renderer(nullptr, keys, destination, destination, params);
  EXPECT_NEAR(params.mSpotShape->mPoint2.x - params.mSpotShape->mPoint1.x, 0.01f, 1e-5f);
  EXPECT_NEAR(params.mSpotShape->mPoint2.y - params.mSpotShape->mPoint1.y, 0.01f, 1e-5f);
}

TEST(SpotFrameRenderer, OneAndSixteenWorkersRenderAlike) {
  PixWorld source(173, 131);
  FillSource(source);
  for (int shape : {kSpotRectangle, kSpotEllipse, kSpotTriangle}) {
    ValueKeyFrame keys;
    const double points[8] = {30, 20, 150, 110, 40, 120, 0, 0};
    SetSpot(keys, shape, points, 173, 131, 25.0f, 1, 6.0f);
    Fill(keys, Setting{"workers", kDouble, 20, kKeyOutside, 70});
    const std::vector<Pix> one = RenderAt<SpotFrameParams, SpotFrameRenderer>(keys, source, 1);
    const std::vector<Pix> sixteen = RenderAt<SpotFrameParams, SpotFrameRenderer>(keys, source, 16);
    EXPECT_TRUE(BitIdentical(one, sixteen)) << shape;
  }
}

TEST(SpotFrameRenderer, StopsWhenTheHostAsks) {
  multipasstest::TapHost host;
  host.stopFrom = 0;
  PixWorld source(40, 200), destination(40, 200);
  FillSource(source);
  ValueKeyFrame keys;
  const double box[8] = {5, 5, 35, 195, 0, 0, 0, 0};
  SetSpot(keys, kSpotRectangle, box, 40, 200, 10.0f, 1);
  Fill(keys, Setting{});
  SpotFrameParams params(&host, destination);
  EXPECT_FALSE(SpotFrameRenderer(&host, keys, source, destination, params).Render());
}

}  // namespace
