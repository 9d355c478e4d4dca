// The spot test filter rendered by the host: every pixel holds the rounded signed distance of
// its spot-space point, checked against direct double-precision geometry of the shape the
// parameters describe (the polygon's nearest edge with an even-odd inside test, the circle's
// radius, the rounded rectangle's inset box), at full resolution and at half resolution on
// wide pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "testhost/OwnedWorld.h"
#include "testhost/PngEncoder.h"
#include "ui/spot/SpotReference.h"
#include "ui/spot/SpotShapeTypes.h"
#include "ui/spot/SpotTestFilter.h"

namespace spottest {
namespace {

constexpr int kWidth = 320, kHeight = 240;

Pix ReadPix(const PF_LayerDef& world, int32_t x, int32_t y) {
  Pix p{};
  const auto* row = static_cast<const uint8_t*>(world.data) + size_t(y) * size_t(world.rowbytes);
  std::memcpy(&p, row + size_t(x) * sizeof(Pix), sizeof(Pix));
  return p;
}

// Spot-space distance of a point (x, y), in doubles.
using Reference = std::function<double(double x, double y)>;

Reference Polygon(std::vector<RefPoint> corners) {
  return [corners](double x, double y) { return RefPolygonDistance(corners, RefPoint{x, y}); };
}

Reference Circle(RefPoint centre, double radius) {
  return [=](double x, double y) { return std::hypot(x - centre.x, y - centre.y) - radius; };
}

// An axis-aligned box with corners rounded by r.
Reference RoundedBox(RefPoint low, RefPoint high, double r) {
  return [=](double x, double y) {
    const double cx = (low.x + high.x) / 2, cy = (low.y + high.y) / 2;
    const double qx = std::fabs(x - cx) - ((high.x - low.x) / 2 - r);
    const double qy = std::fabs(y - cy) - ((high.y - low.y) / 2 - r);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
  };
}

struct FieldCase {
  const char* what;
  int shape;
  std::vector<RefPoint> positions;  // layer pixels
  double angle = 0.0;
  int rotateAbout = kRotateAboutCenter;
  double rounding = 0.0;
  Reference reference;  // in spot space at full resolution, square pixels
  RefPoint offset{kWidth / 2.0, kHeight / 2.0};  // layer pixels; the middle moves nothing
};

class SpotField : public SpotTest {
 protected:
  // Renders the case at the given downsampling and pixel aspect and compares every pixel.
  void RenderAndCompare(const FieldCase& c, int downsample, PF_RationalScale aspect, const char* picture = nullptr) {
    SCOPED_TRACE(c.what);
    HostedSpot hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
    hosted.effect.Settings().mDownsampleX = hosted.effect.Settings().mDownsampleY = PF_RationalScale{1, uint32_t(downsample)};
    hosted.effect.Settings().mPixelAspect = aspect;
    hosted.effect.Params().SetPopup(kShapeIndex, c.shape + 1);
    // The host hands points over in the pixels of the downsampled layer.
    for (int k = 1; k <= 4; ++k) {
      const RefPoint p = size_t(k) <= c.positions.size() ? c.positions[size_t(k) - 1] : RefPoint{7, 7};
      hosted.SetPosition(k, p.x / downsample, p.y / downsample);
    }
    hosted.effect.Params().SetPoint(kOffsetIndex, c.offset.x / downsample, c.offset.y / downsample);
    hosted.effect.Params().SetFixed(kAngleIndex, c.angle);
    hosted.effect.Params().SetPopup(kRotateAboutIndex, c.rotateAbout + 1);
    hosted.effect.Params().SetFixed(kRoundingIndex, c.rounding);
    testhost::OwnedWorld out;
    ASSERT_EQ(hosted.dispatcher.Render(0, &out), 0);
    const PF_LayerDef& world = out.World();
    ASSERT_EQ(world.width, kWidth / downsample);
    ASSERT_EQ(world.height, kHeight / downsample);

    // Output pixels to spot space: the pixel aspect widens, downsampling shrinks.
    const double sx = double(aspect.num) / aspect.den * downsample, sy = downsample;
    const double tolerance = PixelTraits<Pix>::kIsInteger ? 1.0 : 1e-5;
    int bad = 0;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < world.height; ++y) {
      for (int x = 0; x < world.width; ++x) {
        const Pix got = ReadPix(world, x, y);
        const double want = double(DistanceLevel(float(c.reference(x * sx, y * sy))));
        if (std::fabs(double(got.red) - want) > tolerance && ++bad <= 5) {
          ADD_FAILURE() << "pixel " << x << ", " << y << ": " << double(got.red) << " vs " << want;
        }
        const uint8_t grey = uint8_t(double(got.red) / double(PixelTraits<Pix>::kWhite) * 255.0 + 0.5);
        rgba.insert(rgba.end(), {grey, grey, grey, 255});
      }
    }
    EXPECT_EQ(bad, 0);
    if (picture != nullptr) {
      testhost::png::WriteSnapshot(std::string(picture) + "_" + std::to_string(kBuildBitsPerPixel),
                                   uint32_t(world.width), uint32_t(world.height), rgba);
    }
  }
};

const double kCos30 = std::cos(M_PI / 6), kSin30 = std::sin(M_PI / 6);
// (x, y) turned by 30 degrees clockwise on screen about (cx, cy).
RefPoint Turned30(RefPoint p, RefPoint c) {
  const double dx = p.x - c.x, dy = p.y - c.y;
  return RefPoint{c.x + kCos30 * dx - kSin30 * dy, c.y + kSin30 * dx + kCos30 * dy};
}

TEST_F(SpotField, EveryPixelHoldsTheDistanceToTheShape) {
  const RefPoint a{60, 50}, b{260, 70}, c{230, 200}, d{80, 180};
  const std::vector<FieldCase> cases = {
      {"triangle", kSpotTriangle, {a, b, c}, 0, kRotateAboutCenter, 0, Polygon({a, b, c})},
      {"convex quadrilateral", kSpotQuadrilateral, {a, b, c, d}, 0, kRotateAboutCenter, 0, Polygon({a, b, c, d})},
      {"crossed quadrilateral", kSpotQuadrilateral, {a, c, b, d}, 0, kRotateAboutCenter, 0, Polygon({a, c, b, d})},
      {"concave quadrilateral", kSpotQuadrilateral, {a, b, {160, 110}, d}, 0, kRotateAboutCenter, 0,
       Polygon({a, b, {160, 110}, d})},
      {"circle", kSpotCircle, {{160, 120}, {160, 190}}, 0, kRotateAboutCenter, 0, Circle({160, 120}, 70)},
      {"rectangle with rounded corners", kSpotRectangle, {{40, 30}, {280, 200}}, 0, kRotateAboutCenter, 25,
       RoundedBox({40, 30}, {280, 200}, 25)},
      {"rectangle turned 30 about Point1", kSpotRectangle, {a, c}, 30, kRotateAboutPoint1, 0,
       Polygon({a, Turned30({c.x, a.y}, a), Turned30(c, a), Turned30({a.x, c.y}, a)})},
  };
  for (const FieldCase& fieldCase : cases) RenderAndCompare(fieldCase, 1, PF_RationalScale{1, 1});
  FieldCase moved{"triangle moved by the offset", kSpotTriangle, {a, b, c}, 0, kRotateAboutCenter, 0,
                  Polygon({{a.x + 40, a.y - 30}, {b.x + 40, b.y - 30}, {c.x + 40, c.y - 30}})};
  moved.offset = RefPoint{kWidth / 2.0 + 40, kHeight / 2.0 - 30};
  RenderAndCompare(moved, 1, PF_RationalScale{1, 1});
  RenderAndCompare(cases[5], 1, PF_RationalScale{1, 1}, "spot_field_rounded_box");
}

TEST_F(SpotField, HalfResolutionOnWidePixelsMeasuresInFullResolutionSquarePixels) {
  // The layer's pixels are twice as wide as high: spot space spans 640 x 240.
  const FieldCase roundedBox{"rectangle with rounded corners", kSpotRectangle, {{40, 30}, {280, 200}}, 0,
                             kRotateAboutCenter, 25, RoundedBox({80, 30}, {560, 200}, 25)};
  RenderAndCompare(roundedBox, 2, PF_RationalScale{2, 1}, "spot_field_rounded_box_half_wide");
  const FieldCase circle{"circle", kSpotCircle, {{160, 120}, {160, 190}}, 0, kRotateAboutCenter, 0,
                         Circle({320, 120}, 70)};
  RenderAndCompare(circle, 2, PF_RationalScale{2, 1}, "spot_field_circle_half_wide");
}

}  // namespace
}  // namespace spottest
