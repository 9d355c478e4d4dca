// What the spot overlay draws: the outline where the rendered spot lies (rotated as SpotShape
// rotates it, on square and on wide pixels), the rings with their shadows, the hovered look,
// and a picture of each state written for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "image/BuildPixel.h"
#include "ui/OverlayColors.h"
#include "ui/spot/SpotDrawCalls.h"
#include "ui/spot/SpotShape.h"
#include "ui/spot/SpotShapeOverlayWidget.h"
#include "ui/spot/SpotShapeTypes.h"
#include "ui/spot/SpotTestFilter.h"

namespace spottest {
namespace {

using testhost::DrawCall;
using testhost::DrawPathStep;

constexpr int kWidth = 640, kHeight = 480;
constexpr DRAWBOT_ColorRGBA kBackground{0.2f, 0.2f, 0.24f, 1.0f};

struct XYd {
  double x, y;
};

// The pictures are also copied beside the build's other pictures for review.
void WriteGolden(const testhost::DrawRecorder& recorder, const std::string& name) {
  const std::filesystem::path written =
      recorder.WritePng(name + "_" + std::to_string(kBuildBitsPerPixel), PF_LRect{0, 0, kWidth, kHeight}, kBackground);
  ASSERT_TRUE(std::filesystem::exists(written));
  const std::filesystem::path golden =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "golden";
  std::filesystem::create_directories(golden);
  std::filesystem::copy_file(written, golden / written.filename(), std::filesystem::copy_options::overwrite_existing);
}

// The corners SpotShape renders for the same values, back in layer pixels.
std::vector<XYd> RenderedCorners(int shape, const std::vector<XYd>& layer, double aspect, float angle,
                                 int rotateAbout) {
  Vector2 p[4];
  for (size_t i = 0; i < 4; ++i) {
    const XYd q = i < layer.size() ? layer[i] : XYd{5, 5};
    p[i] = Vector2{float(q.y), float(q.x * aspect)};
  }
  SpotShape spot(shape, p[0], p[1], p[2], p[3], 2.0f, 1, angle, rotateAbout, 0.0f);
  spot.InitSpotShape();
  std::vector<XYd> corners;
  const int count = shape == kSpotTriangle ? 3 : 4;
  for (int i = 0; i < count; ++i) corners.push_back({spot.mCorner[i].x / aspect, spot.mCorner[i].y});
  return corners;
}

class SpotDrawing : public SpotTest {
 protected:
  void Place(HostedSpot& hosted, int shape, const std::vector<XYd>& points, double angle, int rotateAbout) {
    hosted.effect.Params().SetPopup(kShapeIndex, shape + 1);
    for (int k = 1; k <= 4; ++k) {
      const XYd p = size_t(k) <= points.size() ? points[size_t(k) - 1] : XYd{5, 5};
      hosted.SetPosition(k, p.x, p.y);
    }
    hosted.effect.Params().SetFixed(kAngleIndex, angle);
    hosted.effect.Params().SetPopup(kRotateAboutIndex, rotateAbout + 1);
  }
};

TEST_F(SpotDrawing, TheOutlineLiesWhereTheSpotRenders) {
  const struct {
    const char* what;
    int shape;
    std::vector<XYd> points;
    double angle;
    int rotateAbout;
    PF_RationalScale aspect;
  } rows[] = {
      {"triangle turned 90 about Point1", kSpotTriangle, {{200, 150}, {300, 150}, {250, 300}}, 90, kRotateAboutPoint1,
       {1, 1}},
      {"quadrilateral turned 30 about its centre", kSpotQuadrilateral, {{200, 100}, {420, 120}, {400, 330}, {180, 300}},
       30, kRotateAboutCenter, {1, 1}},
      {"rectangle turned -20 on wide pixels", kSpotRectangle, {{150, 120}, {350, 260}}, -20, kRotateAboutCenter,
       {2, 1}},
      {"parallelogram turned 45 on narrow pixels", kSpotParallelogram, {{200, 100}, {350, 150}, {320, 300}}, 45,
       kRotateAboutCenter, {9, 10}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    HostedSpot hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
    hosted.effect.Settings().mPixelAspect = row.aspect;
    Knobs().showRounding = Knobs().showWidth = false;
    Place(hosted, row.shape, row.points, row.angle, row.rotateAbout);
    const std::vector<DrawCall> outline = Strokes(DrawNow(hosted), kOverlayColorMagenta);
    const double aspect = double(row.aspect.num) / row.aspect.den;
    const std::vector<XYd> corners =
        RenderedCorners(row.shape, row.points, aspect, float(row.angle), row.rotateAbout);
    ASSERT_EQ(outline.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
      const DrawCall& edge = outline[i];
      ASSERT_EQ(edge.mPath.size(), 2u);
      EXPECT_EQ(edge.mPenSize, 1.0f);
      const XYd& from = corners[i];
      const XYd& to = corners[(i + 1) % corners.size()];
      // Frame points are truncated to whole pixels before drawing.
      EXPECT_NEAR(edge.mPath[0].mX, std::trunc(from.x), 1.0) << i;
      EXPECT_NEAR(edge.mPath[0].mY, std::trunc(from.y), 1.0) << i;
      EXPECT_NEAR(edge.mPath[1].mX, std::trunc(to.x), 1.0) << i;
      EXPECT_NEAR(edge.mPath[1].mY, std::trunc(to.y), 1.0) << i;
    }
  }
}

TEST_F(SpotDrawing, IdleAndHoveredPictures) {
  HostedSpot hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  const std::vector<XYd> points{{200, 120}, {450, 140}, {430, 360}, {180, 330}};
  Place(hosted, kSpotQuadrilateral, points, 15, kRotateAboutCenter);

  // Idle: a magenta outline of width 1, and a yellow ring of radius 20 over a grey shadow one
  // pixel right at each of the four positions, last position first.
  std::vector<DrawCall> calls = DrawNow(hosted);
  WriteGolden(hosted.recorder, "spot_overlay_idle");
  std::vector<DrawCall> outline = Strokes(calls, kOverlayColorMagenta);
  ASSERT_EQ(outline.size(), 4u);
  for (const DrawCall& edge : outline) EXPECT_EQ(edge.mPenSize, 1.0f);
  const std::vector<DrawCall> rings = Strokes(calls, kOverlayColorYellow);
  const std::vector<DrawCall> shadows = Strokes(calls, Pix32{{255, 128, 128, 128}});
  ASSERT_EQ(rings.size(), 4u);
  ASSERT_EQ(shadows.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const XYd& p = points[3 - i];
    ASSERT_FALSE(rings[i].mPath.empty());
    const DrawPathStep& ring = rings[i].mPath.front().mKind == DrawPathStep::Kind::kArc ? rings[i].mPath.front()
                                                                                        : rings[i].mPath.back();
    const DrawPathStep& shadow = shadows[i].mPath.front().mKind == DrawPathStep::Kind::kArc
                                     ? shadows[i].mPath.front()
                                     : shadows[i].mPath.back();
    EXPECT_EQ(ring.mRadius, 20.0f);
    EXPECT_NEAR(ring.mX, p.x, 1e-3) << i;
    EXPECT_NEAR(ring.mY, p.y, 1e-3) << i;
    EXPECT_NEAR(shadow.mX, p.x + 1.0, 1e-3) << i;
    EXPECT_NEAR(shadow.mY, p.y, 1e-3) << i;
  }

  // Hovering the ring of position 3: the outline and the rings in the dimmed selected colour,
  // the outline twice as wide, and the label beside the mouse.
  PF_EventExtra over = hosted.events.AdjustCursor(PF_Point{430 + 14, 360});
  ASSERT_EQ(hosted.Send(over), 0);
  ASSERT_EQ(SpotShapeOverlayWidget::mSpotShapeMouseOverState, SpotShapeOverlayWidget::kRing);
  calls = DrawNow(hosted);
  WriteGolden(hosted.recorder, "spot_overlay_ring_hovered");
  const Pix32 dimmed{{255, 6, 184, 0}};
  outline = Strokes(calls, dimmed);
  ASSERT_EQ(outline.size(), 4u + 4u);  // four edges, then four rings
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(outline[i].mPenSize, 2.0f);
  EXPECT_TRUE(Strokes(calls, kOverlayColorMagenta).empty());
  bool labelled = false;
  for (const DrawCall& call : calls) {
    if (call.mKind != DrawCall::Kind::kDrawString) continue;
    if (call.mText == u"Shift Whole Shape" && call.mOrigin.x == 444.0f + 7.0f && call.mOrigin.y == 340.0f) {
      labelled = true;
    }
  }
  EXPECT_TRUE(labelled);

  // The other shapes, for the eye: a turned triangle, an ellipse and a circle.
  PF_EventExtra away = hosted.events.AdjustCursor(PF_Point{600, 20});
  ASSERT_EQ(hosted.Send(away), 0);
  Place(hosted, kSpotTriangle, {{150, 100}, {400, 160}, {250, 380}}, -25, kRotateAboutCenter);
  DrawNow(hosted);
  WriteGolden(hosted.recorder, "spot_overlay_triangle");
  Place(hosted, kSpotEllipse, {{320, 240}, {500, 240}, {320, 140}}, 30, kRotateAboutCenter);
  calls = DrawNow(hosted);
  EXPECT_FALSE(Strokes(calls, kOverlayColorMagenta).empty());
  WriteGolden(hosted.recorder, "spot_overlay_ellipse");
  Place(hosted, kSpotCircle, {{320, 240}, {420, 240}}, 0, kRotateAboutCenter);
  calls = DrawNow(hosted);
  EXPECT_FALSE(Strokes(calls, kOverlayColorMagenta).empty());
  WriteGolden(hosted.recorder, "spot_overlay_circle");
}

}  // namespace
}  // namespace spottest
