// The preview drawing checked against brute-force rasters and distances computed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "image/PixWorld.h"
#include "image/text/PngSnapshot.h"
#include "ui/spot/GradientPreviewWidgetRenderer.h"
#include "ui/spot/PreviewDrawing.h"
#include "ui/spot/SpotPreviewWidgetRenderer.h"
#include "ui/spot/ValueKeyFrame.h"

namespace {

using Pixel = std::pair<long, long>;  // (column, row)
using PixelSet = std::set<Pixel>;

// An exact comparison of all the bytes: a colour that was blended even slightly counts as
// different.
bool Same(const Pix& a, const Pix& b) { return std::memcmp(&a, &b, sizeof(Pix)) == 0; }
// Takes column then row, while the image is addressed by row first. There is no range check here,
// so callers keep to the image size.
const Pix& At(const PixWorld& img, long x, long y) { return img.Line(static_cast<int>(y)).pixels[x]; }

PixelSet PixelsOf(const PixWorld& img, const Pix& colour) {
  PixelSet found;
  for (long y = 0; y < img.GetHeight(); ++y)
    for (long x = 0; x < img.GetWidth(); ++x)
      if (Same(At(img, x, y), colour)) found.insert({x, y});
  return found;
}

// Everything not left transparent.
PixelSet WrittenPixels(const PixWorld& img) {
  // Relies on the image starting out transparent. On a filled background every pixel would count
  // as written.
  PixelSet found;
  for (long y = 0; y < img.GetHeight(); ++y)
    for (long x = 0; x < img.GetWidth(); ++x)
      if (!Same(At(img, x, y), Pix::Transparent)) found.insert({x, y});
  return found;
}

// The pixels of a midpoint line written independently: along the longer axis, step i sits
// ceil(i * minor / major - 1/2) across, so an exact half stays on the earlier row or column.
PixelSet ReferenceLine(float x1, float y1, float x2, float y2, long width, long height) {
  // Adding a half and cutting toward zero rounds 2.4 to 2 and 3.6 to 4, but moves negative whole
  // numbers up by one: -10 becomes -9.5 and then -9. Using floor instead would give other pixels
  // for the cases that start outside the image.
  const long X1 = static_cast<long>(x1 + 0.5f), Y1 = static_cast<long>(y1 + 0.5f);
  const long X2 = static_cast<long>(x2 + 0.5f), Y2 = static_cast<long>(y2 + 0.5f);
  const long dx = std::labs(X2 - X1), dy = std::labs(Y2 - Y1);
  // Equal coordinates give a step of -1, which does no harm because it is then multiplied by zero.
  const long sx = X2 > X1 ? 1 : -1, sy = Y2 > Y1 ? 1 : -1;
  PixelSet out;
  auto plot = [&](long x, long y) {
    // Clips each pixel separately, to the image without column 0 and row 0, so the visible part
    // keeps the slope of the whole line.
    if (x >= 1 && x < width && y >= 1 && y < height) out.insert({x, y});
  };
  // An exact diagonal counts as y-major. The offset across is then ceil(i - 1/2) = i, so either
  // choice would give the same pixels.
  const bool xMajor = dy < dx;
  const long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  for (long i = 0; i <= major; ++i) {
    // A line of zero length is a single pixel and must not divide by zero. For (1, 1) to (5, 3),
    // major is 4 and minor 2; steps 0 to 4 give offsets 0, 0, 1, 1, 2, hence rows 1, 1, 2, 2, 3.
    // Step 1 is the exact half that stays on the earlier row.
    const long across = major == 0 ? 0 : static_cast<long>(std::ceil((2.0 * i * minor - major) / (2.0 * major)));
    if (xMajor)
      plot(X1 + sx * i, Y1 + sy * across);
    else
      plot(X1 + sx * across, Y1 + sy * i);
  }
  return out;
}

// A wide line is the union of one-pixel lines: the line itself, then for each width above 1 a copy
// shifted across and a copy shifted down by the next offset.
PixelSet ReferenceThickLine(float x1, float y1, float x2, float y2, int lineWidth, long width, long height) {
  std::vector<std::pair<float, float>> shifts = {{0, 0}};
  const float offsets[] = {1, -1, 2, -2};
  // Width 2 gives 3 lines, width 4 gives 7 and width 5 gives 9. The limit of 5 also keeps w - 2
  // inside the four offsets, and a width of 1 or less leaves the single line.
  for (int w = 2; w <= std::min(lineWidth, 5); ++w) {
    shifts.push_back({offsets[w - 2], 0});
    shifts.push_back({0, offsets[w - 2]});
  }
  PixelSet out;
  for (auto [dx, dy] : shifts) {
    // The shift is applied before rounding and clipping, so a shifted copy can reach pixels that
    // the unshifted line lost at the border.
    const PixelSet one = ReferenceLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy, width, height);
    out.insert(one.begin(), one.end());
  }
  return out;
}

PixWorld Blank(int width, int height) { return PixWorld(width, height); }

TEST(SpotPreviewDrawing, MidPointLineWritesTheBruteForcePixelsAndNeverColumnOrRowZero) {
  PixWorld img = Blank(40, 30);
  MidPointLine(img, 1, 1, 5, 3, Pix::Blue);
  // A result written out by hand, so the drawing is not checked against ReferenceLine alone.
  EXPECT_EQ(PixelsOf(img, Pix::Blue), (PixelSet{{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}}));

  struct Case {
    float x1, y1, x2, y2;
  };
  // Some segments appear in both directions. Exact halves are settled from the first point, so
  // reversing a line can change its pixels: (5, 3) to (1, 1) would write (4, 3) where the forward
  // line above writes (4, 2).
  const Case cases[] = {
      {0, 5, 6, 5},       {6, 5, 0, 5},        {3, 0, 3, 9},       {2.4f, 3.6f, 2.4f, 3.6f}, {0, 0, 0, 0},
      {35, 2, 4, 27},     {4, 27, 35, 2},      {-10, -5, 50, 40},  {39.4f, 29.4f, -3, 12},   {5, 5, 25, 25},
      {25, 5, 5, 25},     {1.49f, 7.5f, 30.51f, 8.49f}, {17, 3, 20, 28}, {-0.6f, 2, 10, -0.4f}, {12, 12, 13, 19}};
  for (const Case& c : cases) {
    PixWorld line = Blank(40, 30);
    MidPointLine(line, c.x1, c.y1, c.x2, c.y2, Pix::Green);
    EXPECT_EQ(WrittenPixels(line), ReferenceLine(c.x1, c.y1, c.x2, c.y2, 40, 30))
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    EXPECT_EQ(PixelsOf(line, Pix::Green).size(), WrittenPixels(line).size());  // whole pixels, no blending
  }

  PixWorld edge = Blank(10, 10);
  // The line starts in column 0, which stays untouched, and becomes visible from column 1 on.
  MidPointLine(edge, 0, 5, 6, 5, Pix::Blue);
  EXPECT_TRUE(Same(At(edge, 0, 5), Pix::Transparent));
  EXPECT_TRUE(Same(At(edge, 1, 5), Pix::Blue));

  PixWorld none;
  MidPointLine(none, 1, 1, 5, 3, Pix::Blue);  // no pixels: nothing to do, no crash
}

TEST(SpotPreviewDrawing, DrawLineLQAddsShiftedLinesUpToWidthFive) {
  // -1 and 0 must draw the same single line as 1, and 6 and 20 the same pixels as 5.
  for (int width : {-1, 0, 1, 2, 3, 4, 5, 6, 20}) {
    PixWorld img = Blank(60, 50);
    DrawLineLQ(img, 8, 6, 51, 37, Pix::Blue, width);
    EXPECT_EQ(WrittenPixels(img), ReferenceThickLine(8, 6, 51, 37, width, 60, 50)) << "width " << width;
  }
}

// Distance from (px, py) to the segment a-b.
float SegmentDistance(float px, float py, Vector2 a, Vector2 b) {
  const float ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
  // Projects the point onto the segment and limits the result to its ends. For a segment from (0,
  // 0) to (10, 0), the point (12, 5) gives t = 1.2, limited to 1, and so the distance to the end
  // point. A segment of zero length uses a.
  const float t = len2 > 0 ? std::clamp(((px - a.x) * ex + (py - a.y) * ey) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - a.x - t * ex, py - a.y - t * ey);
}

TEST(SpotPreviewDrawing, ACircleAtHalfResolutionHasHalfItsRadiusInOutputPixels) {
  const Vector2 centre{40.0f, 50.0f};  // row, column
  std::array<Vector2, kOutlinePointCount> points;
  ASSERT_TRUE(OutlineEllipsePoints(centre, Vector2{15.0f * 0.5f, 0}, Vector2{0, 15.0f * 0.5f}, 1.0f, 1.0f, points));
  // The centre goes in as row then column, but the outline points come out as column then row,
  // which is why they are measured from (50, 40).
  for (const Vector2& p : points) EXPECT_NEAR(std::hypot(p.x - 50.0f, p.y - 40.0f), 7.5f, 1e-3f);

  PixWorld img = Blank(100, 80);
  // Radius 15 with both scales at 0.5 must match the 7.5 pixel axes passed in directly above.
  DrawCircle(img, centre, 15.0f, Pix::Green, 1, 0.5f, 0.5f, 1.0f, 1.0f);
  const PixelSet drawn = PixelsOf(img, Pix::Green);
  // On an empty image the loop below would pass without checking anything. The full circle is
  // about 47 pixels round.
  EXPECT_GT(drawn.size(), 30u);
  for (auto [x, y] : drawn) EXPECT_NEAR(std::hypot(x - 50.0f, y - 40.0f), 7.5f, 1.0f) << x << "," << y;

  PixWorld empty = Blank(100, 80);
  // A zero radius draws nothing, not even a dot at the centre.
  DrawCircle(empty, centre, 0.0f, Pix::Green, 1, 1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_TRUE(WrittenPixels(empty).empty());
}

TEST(SpotPreviewDrawing, AnEllipseTakesTheLongerAxisAndPassesThroughTheOtherEnd) {
  const Vector2 centre{200.0f, 300.0f};
  for (bool swap : {false, true}) {
    // The lengths are 100 and about 49, and the two are not at right angles. The shorter one's end
    // is therefore a point the ellipse must pass through, not the end of its minor axis.
    Vector2 longer{80.0f, 60.0f}, shorter{-20.0f, 45.0f};  // (horizontal, vertical) square pixels
    // Both argument orders must give the same ellipse: the main axis is picked by length, not by
    // position.
    Vector2 u = swap ? shorter : longer, v = swap ? longer : shorter;
    std::array<Vector2, kOutlinePointCount> points;
    ASSERT_TRUE(OutlineEllipsePoints(centre, u, v, 1.0f, 1.0f, points));
    float farthest = 0.0f, nearestToShorterEnd = 1e9f;
    const float sx = 300.0f + shorter.x, sy = 200.0f + shorter.y;
    for (int i = 0; i < kOutlinePointCount; ++i) {
      farthest = std::max(farthest, std::hypot(points[i].x - 300.0f, points[i].y - 200.0f));
      // The end usually falls between two outline points, so the distance is taken to the
      // segments. The modulo adds the closing one from the last point to the first.
      nearestToShorterEnd = std::min(nearestToShorterEnd,
                                     SegmentDistance(sx, sy, points[i], points[(i + 1) % kOutlinePointCount]));
    }
    EXPECT_NEAR(farthest, 100.0f, 1e-3f) << "swap " << swap;  // point 0 is the end of the main axis
    EXPECT_LT(nearestToShorterEnd, 0.05f) << "swap " << swap;
  }
  std::array<Vector2, kOutlinePointCount> points;
  // With two zero axes there is no ellipse, and the function reports that by returning false.
  EXPECT_FALSE(OutlineEllipsePoints(centre, Vector2{}, Vector2{}, 1.0f, 1.0f, points));
}

// --- rendered previews ---------------------------------------------------------------------

constexpr uint32_t kSpotShape = 0x920029, kSpotPosition1 = 0x92002A;
constexpr uint32_t kGradientMode = 0x920001, kGradientPosition1 = 0x920002;

// Column first, unlike the Vector2 centres passed to the drawing functions, which put the row in
// x.
struct XYPoint {
  float x, y;  // column, row in output pixels
};

struct Preview {
  PixWorld image;
  ValueKeyFrame frame;
  Preview(int width, int height, uint32_t typeId, uint32_t firstPoint, int type, std::array<XYPoint, 4> points,
          bool darkBackground)
      : image(width, height) {
    if (darkBackground) image.Fill(image.Box(), Pix::DarkBack);  // lets a person see the white labels
    frame.SetParamValue(typeId, ParameterValue::FromInt(type));
    for (int i = 0; i < 4; ++i) {
      // Positions are stored as fractions of the image size, so column 100 of 400 becomes 0.25.
      // Each position takes two ids in a row, x then y, which makes eight consecutive ids from
      // firstPoint on.
      frame.SetParamValue(firstPoint + 2 * i, ParameterValue::FromFloat(points[i].x / width));
      frame.SetParamValue(firstPoint + 2 * i + 1, ParameterValue::FromFloat(points[i].y / height));
    }
  }
};

// The shape is the plain index from 0 to 5, in the order of the names in the snapshot test. The
// same image is passed for every image argument, so the renderer draws straight into p.image.
PixWorld RenderSpot(int width, int height, int shape, std::array<XYPoint, 4> points, bool darkBackground = false) {
  Preview p(width, height, kSpotShape, kSpotPosition1, shape, points, darkBackground);
  SpotPreviewWidgetParams params(nullptr, p.image);
  SpotPreviewWidgetRenderer(nullptr, p.frame, p.image, p.image, params).Render();
  return p.image;
}

PixWorld RenderGradient(int width, int height, int mode, std::array<XYPoint, 4> points, bool darkBackground = false) {
  Preview p(width, height, kGradientMode, kGradientPosition1, mode, points, darkBackground);
  GradientPreviewWidgetParams params(nullptr, p.image);
  GradientPreviewWidgetRenderer(nullptr, p.frame, p.image, p.image, params).Render();
  return p.image;
}

// Pixels inside and outside the ring count alike, by how far they are from it.
float DistanceToRing(Pixel px, XYPoint c, float r) { return std::fabs(std::hypot(px.first - c.x, px.second - c.y) - r); }

// Every green pixel sits on the ring of one expected marker (or on the given green line of
// width 2) and every expected marker is drawn.
void ExpectMarkers(const PixWorld& img, std::vector<std::pair<XYPoint, float>> markers,
                   std::pair<XYPoint, XYPoint>* greenLine = nullptr) {
  // Stays empty when no green line is given, so then a ring is the only place where green is
  // allowed.
  PixelSet line;
  if (greenLine)
    line = ReferenceThickLine(greenLine->first.x, greenLine->first.y, greenLine->second.x, greenLine->second.y, 2,
                              img.GetWidth(), img.GetHeight());
  std::vector<int> hits(markers.size());
  for (const Pixel& px : PixelsOf(img, Pix::Green)) {
    bool onRing = line.count(px) > 0;
    for (size_t i = 0; i < markers.size(); ++i)
      if (DistanceToRing(px, markers[i].first, markers[i].second) <= 2.5f) onRing = true, ++hits[i];
    EXPECT_TRUE(onRing) << "stray green at " << px.first << "," << px.second;
  }
  // The smallest marker, of radius 9, is about 57 pixels round. More than 20 therefore leaves room
  // for parts cut off at the border, as with the rectangle's marker at (10, 10), or covered by
  // text.
  for (size_t i = 0; i < markers.size(); ++i) EXPECT_GT(hits[i], 20) << "marker " << i;
}

// Label text (neither blue, green nor untouched) lies below right of each labelled marker.
void ExpectLabelNear(const PixWorld& img, XYPoint at) {
  int text = 0;
  // The window reaches 60 pixels right and down from the marker's centre and is cut to the image,
  // so markers near an edge are handled too.
  for (long y = std::max(0L, long(at.y)); y < std::min(img.GetHeight(), long(at.y) + 60); ++y)
    for (long x = std::max(0L, long(at.x)); x < std::min(img.GetWidth(), long(at.x) + 60); ++x) {
      const Pix& p = At(img, x, y);
      // Needs a transparent background: on the dark one, untouched pixels would be counted as
      // text.
      if (!Same(p, Pix::Transparent) && !Same(p, Pix::Blue) && !Same(p, Pix::Green)) ++text;
    }
  EXPECT_GT(text, 5) << "no label near " << at.x << "," << at.y;
}

// The outline: every blue pixel belongs to the width-L reference of the edges, and every
// reference pixel was written (markers and labels may cover it).
void ExpectOutline(const PixWorld& img, const std::vector<std::pair<XYPoint, XYPoint>>& edges, int lineWidth) {
  // The edges are merged before comparing, because the pixels at a corner belong to two of them.
  PixelSet reference;
  for (auto [a, b] : edges) {
    const PixelSet one = ReferenceThickLine(a.x, a.y, b.x, b.y, lineWidth, img.GetWidth(), img.GetHeight());
    reference.insert(one.begin(), one.end());
  }
  const PixelSet blue = PixelsOf(img, Pix::Blue);
  for (const Pixel& px : blue) EXPECT_TRUE(reference.count(px)) << "stray blue at " << px.first << "," << px.second;
  // The reference is already clipped to the image, so At stays in range. These pixels need not be
  // blue, only written, as something may be drawn over them.
  for (const Pixel& px : reference) EXPECT_FALSE(Same(At(img, px.first, px.second), Pix::Transparent));
}

TEST(SpotPreviewRender, TriangleAndQuadrilateralDrawTheirEdgesAndMarkTheirPositions) {
  // The triangle does not use the fourth point, so an edge drawn toward it would show up as stray
  // blue.
  const std::array<XYPoint, 4> tri = {{{100, 100}, {200, 100}, {150, 200}, {700, 500}}};
  // Width 2 (three one-pixel lines) up to 760 pixels wide, width 4 (seven) beyond.
  for (auto [width, lineWidth] : {std::pair{760, 2}, std::pair{761, 4}}) {
    const PixWorld img = RenderSpot(width, 400, 0, tri);
    ExpectOutline(img, {{tri[0], tri[1]}, {tri[1], tri[2]}, {tri[2], tri[0]}}, lineWidth);
    ExpectMarkers(img, {{tri[0], 15.0f}, {tri[1], 15.0f}, {tri[2], 15.0f}});
    for (int i = 0; i < 3; ++i) ExpectLabelNear(img, tri[i]);
  }
  const std::array<XYPoint, 4> quad = {{{100, 100}, {300, 80}, {320, 260}, {90, 300}}};
  const PixWorld img = RenderSpot(500, 400, 1, quad);
  ExpectOutline(img, {{quad[0], quad[1]}, {quad[1], quad[2]}, {quad[2], quad[3]}, {quad[3], quad[0]}}, 2);
  ExpectMarkers(img, {{quad[0], 15.0f}, {quad[1], 15.0f}, {quad[2], 15.0f}, {quad[3], 15.0f}});
  ExpectLabelNear(img, quad[3]);
}

TEST(SpotPreviewRender, RectangleAndParallelogramBuildTheirCornersFromTheirPositions) {
  const std::array<XYPoint, 4> rect = {{{10, 10}, {50, 30}, {200, 150}, {250, 100}}};
  const PixWorld img = RenderSpot(300, 200, 4, rect);
  // Positions 1 and 2 are opposite corners. The other two combine their coordinates: (50, 10) and
  // (10, 30).
  const XYPoint a{10, 10}, b{50, 10}, c{50, 30}, d{10, 30};
  ExpectOutline(img, {{a, b}, {b, c}, {c, d}, {d, a}}, 2);
  ExpectMarkers(img, {{rect[0], 15.0f}, {rect[1], 15.0f}});  // P3 and P4 are neither drawn nor marked

  const std::array<XYPoint, 4> par = {{{100, 50}, {250, 80}, {280, 200}, {0, 0}}};
  const PixWorld pimg = RenderSpot(400, 300, 5, par);
  // The fourth corner is P1 - P2 + P3 = (130, 170). The unused position at (0, 0) must not attract
  // an edge.
  const XYPoint q{100 - 250 + 280, 50 - 80 + 200};
  ExpectOutline(pimg, {{par[0], par[1]}, {par[1], par[2]}, {par[2], q}, {q, par[0]}}, 2);
  ExpectMarkers(pimg, {{par[0], 15.0f}, {par[1], 15.0f}, {par[2], 15.0f}});
}

TEST(SpotPreviewRender, CircleAndEllipseOutlinesFollowTheirPositions) {
  // Position 2 is (60, 80) away from position 1, so the radius is 100.
  const std::array<XYPoint, 4> circle = {{{200, 150}, {260, 230}, {0, 0}, {0, 0}}};
  const PixWorld img = RenderSpot(400, 300, 3, circle);
  const PixelSet blue = PixelsOf(img, Pix::Blue);
  EXPECT_GT(blue.size(), 500u);
  // The allowance covers the rounding to whole pixels and the shifted copies that make up a width
  // of 2.
  for (const Pixel& px : blue) EXPECT_LE(DistanceToRing(px, circle[0], 100.0f), 2.5f);
  ExpectMarkers(img, {{circle[0], 15.0f}, {circle[1], 15.0f}});

  // Main axis P1-P2 (length 100 along the columns), passing through P3 40 rows below P1.
  const std::array<XYPoint, 4> ellipse = {{{200, 150}, {300, 150}, {200, 190}, {0, 0}}};
  const PixWorld eimg = RenderSpot(400, 300, 2, ellipse);
  const PixelSet eblue = PixelsOf(eimg, Pix::Blue);
  EXPECT_GT(eblue.size(), 400u);
  for (auto [x, y] : eblue) {
    const float u = (x - 200.0f) / 100.0f, v = (y - 150.0f) / 40.0f;
    // Within about two pixels of the ellipse x²/100² + y²/40² = 1, measured along its normal.
    const float f = u * u + v * v - 1.0f, grad = 2.0f * std::hypot(u / 100.0f, v / 40.0f);
    // Dividing by the gradient turns the equation's error into approximate pixels: at (302, 150) f
    // is 0.0404 and grad is 0.0204, which gives about 1.98. At the centre grad is zero, the
    // quotient is infinite and the check fails as it should.
    EXPECT_LE(std::fabs(f) / grad, 2.5f) << x << "," << y;
  }
  ExpectMarkers(eimg, {{ellipse[0], 15.0f}, {ellipse[1], 15.0f}, {ellipse[2], 15.0f}});
}

TEST(SpotPreviewRender, AShapeIndexOutsideTheSixDrawsOnlyTheCaption) {
  // The first index past the last shape, a negative one and one far out of range.
  for (int shape : {6, -1, 1000}) {
    const PixWorld img = RenderSpot(400, 300, shape, {{{100, 100}, {200, 100}, {150, 200}, {50, 250}}});
    EXPECT_TRUE(PixelsOf(img, Pix::Blue).empty());
    EXPECT_TRUE(PixelsOf(img, Pix::Green).empty());
    EXPECT_FALSE(WrittenPixels(img).empty()) << "the caption";
  }
}

TEST(GradientPreviewRender, LinearGuidesCrossTheDirectionFromP1ToP4) {
  // P1 above P4: horizontal guides over the full width through each position's row.
  const std::array<XYPoint, 4> down = {{{200, 60}, {320, 120}, {80, 180}, {200, 240}}};
  PixWorld img = RenderGradient(400, 300, 0, down);
  // Columns are tested from 1 because the line drawing leaves column 0 untouched. Any written
  // pixel will do, as markers and labels may cover a guide.
  for (const XYPoint& p : down)
    for (long x = 1; x < 400; ++x)
      EXPECT_FALSE(Same(At(img, x, long(p.y)), Pix::Transparent)) << "row " << p.y << " column " << x;
  // The axis from P1 to P4 is drawn in green too, so it has to be excused from the stray-green
  // check.
  std::pair<XYPoint, XYPoint> axis{down[0], down[3]};
  // In linear mode the two inner positions get smaller markers, of radius 9.
  ExpectMarkers(img, {{down[0], 15.0f}, {down[1], 9.0f}, {down[2], 9.0f}, {down[3], 15.0f}}, &axis);
  for (const XYPoint& p : down) ExpectLabelNear(img, p);

  // P1 left of P4: the slope becomes vertical; guides over the full height.
  const std::array<XYPoint, 4> right = {{{60, 150}, {140, 40}, {250, 260}, {330, 150}}};
  img = RenderGradient(400, 300, 0, right);
  for (const XYPoint& p : right)
    for (long y = 1; y < 300; ++y)
      EXPECT_FALSE(Same(At(img, long(p.x), y), Pix::Transparent)) << "column " << p.x << " row " << y;
  const PixelSet blue = PixelsOf(img, Pix::Blue);
  for (auto [x, y] : blue) {
    bool onGuide = false;
    // The four columns are far enough apart that any blue between them means a tilted or misplaced
    // guide.
    for (const XYPoint& p : right) onGuide |= std::labs(x - long(p.x)) <= 2;
    EXPECT_TRUE(onGuide) << x << "," << y;
  }
}

TEST(GradientPreviewRender, GuideEndsLieOnTheBorderInFullResolutionSquarePixels) {
  PixWorld img(400, 300);
  ValueKeyFrame frame;
  GradientPreviewWidgetParams params(nullptr, img);
  GradientPreviewWidgetRenderer renderer(nullptr, frame, img, img, params);
  // Half resolution across, anamorphic 2:1 pixels: output pixels per square pixel.
  params.mScaleX = 0.5f * 0.5f, params.mScaleY = 1.0f;
  const Vector2 point{120.0f, 50.0f};  // row, column
  // The same point in square pixels: 50 / 0.25 = 200 across and 120 down.
  const float px = 50.0f / params.mScaleX, py = 120.0f / params.mScaleY;
  // Covers both branches and the limit itself: -1 still counts as flat, because the comparison is
  // strict.
  for (float m : {0.0f, 0.5f, -1.0f, 1.5f, -40.0f}) {
    Vector2 a, b;
    renderer.ComputeGuideLineEndPoints(a, b, m, point);
    for (Vector2 end : {a, b}) {  // on the line through point
      // Both ends come back in output pixels with the row in x, and are scaled back to square
      // pixels before the slope is applied.
      EXPECT_NEAR(end.x / params.mScaleY - py, m * (end.y / params.mScaleX - px), 1e-2f) << "m " << m;
    }
    if (std::fabs(m) > 1.0f) {
      // A steep guide runs from the top row to the bottom row. With m = 1.5 it meets row 0 at 200
      // - 120 / 1.5 = 120 square pixels, which is output column 30.
      EXPECT_NEAR(a.x, 0.0f, 1e-4f);
      EXPECT_NEAR(b.x, 299.0f, 1e-3f);
    } else {
      // A flat guide runs from the left column to the right one, and its rows may lie outside the
      // image. With m = 0.5, column 0 gives row 120 - 100 = 20, while column 399 is 1596 square
      // pixels across and gives row 818.
      EXPECT_NEAR(a.y, 0.0f, 1e-4f);
      EXPECT_NEAR(b.y, 399.0f, 1e-3f);
    }
  }
}

TEST(GradientPreviewRender, RadialCirclesRunThroughTheOtherPositions) {
  const std::array<XYPoint, 4> pts = {{{200, 150}, {240, 180}, {200, 70}, {320, 150}}};
  const PixWorld img = RenderGradient(400, 300, 1, pts);
  // Distances from position 1 to positions 2, 3 and 4: (40, 30) gives 50, and the other two lie
  // straight above and to the right.
  const float radii[] = {50.0f, 80.0f, 120.0f};
  const PixelSet blue = PixelsOf(img, Pix::Blue);
  EXPECT_GT(blue.size(), 800u);
  for (const Pixel& px : blue) {
    float best = 1e9f;
    // Each blue pixel has to be near just one of the three circles, so the nearest one is used.
    for (float r : radii) best = std::min(best, DistanceToRing(px, pts[0], r));
    EXPECT_LE(best, 2.5f) << px.first << "," << px.second;
  }
  // Unlike in linear mode, all four markers have radius 15 here.
  ExpectMarkers(img, {{pts[0], 15.0f}, {pts[1], 15.0f}, {pts[2], 15.0f}, {pts[3], 15.0f}});
}

TEST(SpotPreviewRender, SnapshotsOfEveryShapeAndBothGradientModes) {
  const std::array<XYPoint, 4> pts = {{{160, 110}, {300, 90}, {260, 220}, {90, 200}}};
  // Listed in the order of the shape index, which picks both the shape drawn and the file name.
  const char* names[] = {"triangle", "quadrilateral", "ellipse", "circle", "rectangle", "parallelogram"};
  for (int shape = 0; shape < 6; ++shape) {
    const PixWorld img = RenderSpot(400, 300, shape, pts, true);
    // The background is filled here, so the helpers that look for transparent pixels would be of
    // no use; looking for blue still works.
    EXPECT_FALSE(PixelsOf(img, Pix::Blue).empty()) << names[shape];
    snapshot::Write(img, std::string("spot_preview_") + names[shape]);
  }
  const std::array<XYPoint, 4> grad = {{{120, 80}, {180, 120}, {230, 170}, {280, 230}}};
  snapshot::Write(RenderGradient(400, 300, 0, grad, true), "gradient_preview_linear");
  snapshot::Write(RenderGradient(400, 300, 1, grad, true), "gradient_preview_radial");
}

}  // namespace
