/*
 * Draws the caption, the outline of the chosen spot shape and then a labelled marker on each
 * position that shape uses. The constructor fills the caller's parameters from the key frame, and
 * Render works only from those and the output image. Both are held by reference and must outlive
 * the renderer's use.
 */
#include "ui/spot/SpotPreviewWidgetRenderer.h"

#include "image/PixWorld.h"
#include "ui/spot/PreviewDrawing.h"

namespace {

constexpr uint32_t kSpotShapeId = 0x920029;
constexpr uint32_t kPosition1Id = 0x92002A;

// The order carries meaning: the values are compared with the stored shape index, and Render's
// range check relies on kTriangle being first and kParallelogram last.
enum : int32_t { kTriangle, kQuadrilateral, kEllipse, kCircle, kRectangle, kParallelogram };

}  // namespace

SpotPreviewWidgetRenderer::SpotPreviewWidgetRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                                     const PixWorld& output, SpotPreviewWidgetParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mOutput(output), mParams(params) {
  preview::ReadPositions(keyFrame, output, kSpotShapeId, kPosition1Id, params);
}

void SpotPreviewWidgetRenderer::Render() {
  const int width = preview::DrawCaption(mOutput);
  const SpotPreviewWidgetParams& p = mParams;
  const int shape = p.type;
  if (shape < kTriangle || shape > kParallelogram) return;

  // Points hold the row first; lines take (column, row).
  auto line = [&](Vector2 a, Vector2 b) { DrawLineLQ(mOutput, a.y, a.x, b.y, b.x, Pix::Blue, width); };
  switch (shape) {
    case kTriangle:
      line(p.P1, p.P2), line(p.P2, p.P3), line(p.P3, p.P1);
      break;
    case kQuadrilateral:
      line(p.P1, p.P2), line(p.P2, p.P3), line(p.P3, p.P4), line(p.P4, p.P1);
      break;
    case kEllipse: {
      const float aspect = 1.0f / p.mInversePixelAspect, fieldInverse = 1.0f / p.mFieldAspectY;
      // Gives the offset from P1 in square pixels as (horizontal, vertical), the form
      // DrawOutlineEllipse expects for its axes.
      auto square = [&](Vector2 q) { return Vector2{(q.y - p.P1.y) * aspect, (q.x - p.P1.x) * fieldInverse}; };
      DrawOutlineEllipse(mOutput, p.P1, square(p.P2), square(p.P3), aspect, fieldInverse, Pix::Blue, width);
      break;
    }
    case kCircle:
      // The radius is measured at full resolution because DrawCircle applies the downsampling
      // itself.
      preview::DrawGeometryCircle(mOutput, p, p.P1, preview::SquareDistance(p, p.P1, p.P2), false, width);
      break;
    case kRectangle: {
      // Each missing corner takes its row from one position and its column from the other, so the
      // sides stay parallel to the image edges.
      const Vector2 c12{p.P1.x, p.P2.y}, c21{p.P2.x, p.P1.y};
      line(p.P1, c12), line(c12, p.P2), line(p.P2, c21), line(c21, p.P1);
      break;
    }
    case kParallelogram: {
      // The fourth corner is P1 - P2 + P3: (10, 10), (10, 50) and (40, 60) give (40, 20).
      const Vector2 q{p.P1.x - p.P2.x + p.P3.x, p.P1.y - p.P2.y + p.P3.y};
      line(p.P1, p.P2), line(p.P2, p.P3), line(p.P3, q), line(q, p.P1);
      break;
    }
  }

  auto marker = [&](Vector2 at, const char* label) {
    preview::DrawGeometryCircle(mOutput, p, at, 15.0f, true, width);
    preview::DrawLabel(mOutput, p, at, label);
  };
  // Markers follow the outline and run from P4 down to P1, so P1 ends on top where they overlap.
  if (shape == kQuadrilateral) marker(p.P4, "P4");
  if (shape != kCircle && shape != kRectangle) marker(p.P3, "P3");
  marker(p.P2, "P2");
  marker(p.P1, "P1");
}
