/*
 * Draws the on-image guides for a gradient with four positions, P1 to P4. Type 0 gets parallel
 * lines across the image at right angles to P1-P4; other types get circles around P1. The
 * positions are read during construction, and Render then paints the caption, the guides, and
 * finally markers and labels on top. Vectors hold the vertical coordinate in x and the horizontal
 * one in y, and slopes are worked out after dividing by the two scales.
 */
#include "ui/spot/GradientPreviewWidgetRenderer.h"

#include <cmath>

#include "image/PixWorld.h"
#include "ui/spot/PreviewDrawing.h"

namespace {

constexpr uint32_t kGradientModeId = 0x920001;
constexpr uint32_t kPosition1Id = 0x920002;
constexpr float kLinearInnerMarkerRadius = 9.0f;
constexpr float kMarkerRadius = 15.0f;

}  // namespace

GradientPreviewWidgetRenderer::GradientPreviewWidgetRenderer(Host* host, BaseKeyFrame& keyFrame,
                                                             const PixWorld& source, const PixWorld& output,
                                                             GradientPreviewWidgetParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mOutput(output), mParams(params) {
  preview::ReadPositions(keyFrame, output, kGradientModeId, kPosition1Id, params);
}

void GradientPreviewWidgetRenderer::ComputeGuideLineEndPoints(Vector2& first, Vector2& second, float m,
                                                              Vector2 point) const {
  const GradientPreviewWidgetParams& p = mParams;
  const float px = point.y / p.mScaleX, py = point.x / p.mScaleY;
  const float xMax = static_cast<float>(mOutput.GetWidth() - 1) / p.mScaleX;
  const float yMax = static_cast<float>(mOutput.GetHeight() - 1) / p.mScaleY;
  // The line is y = m * x + k through the point, in unscaled units.
  const float k = py - m * px;
  float x1, y1, x2, y2;
  // A steep line is cut at the top and bottom rows, a flat one at the left and right columns. This
  // divides by m only when it exceeds 1 in size, so m = 0 is harmless; with m = 2 and k = -10 the
  // first end is x = 5, y = 0.
  if (std::fabs(m) > 1.0f) {
    x1 = (0.0f - k) / m, y1 = 0.0f;
    x2 = (yMax - k) / m, y2 = yMax;
  } else {
    x1 = 0.0f, y1 = k;
    x2 = xMax, y2 = k + m * xMax;
  }
  first = Vector2{y1 * p.mScaleY, x1 * p.mScaleX};
  second = Vector2{y2 * p.mScaleY, x2 * p.mScaleX};
}

void GradientPreviewWidgetRenderer::Render() {
  const int width = preview::DrawCaption(mOutput);
  const GradientPreviewWidgetParams& p = mParams;
  auto line = [&](Vector2 a, Vector2 b, Pix colour) { DrawLineLQ(mOutput, a.y, a.x, b.y, b.x, colour, width); };

  float innerRadius = kMarkerRadius;
  if (p.type == 0) {
    const float dX = (p.P4.y - p.P1.y) / p.mScaleX;
    float dY = (p.P4.x - p.P1.x) / p.mScaleY;
    // P1 and P4 at equal height would divide by zero; the tiny value gives a practically vertical
    // guide instead.
    if (std::fabs(dY) < 0.0000001f) dY = 0.0000001f;
    // The negative reciprocal of the P1-P4 slope: 30 across and 10 down gives -3.
    const float m = -dX / dY;
    for (Vector2 at : {p.P1, p.P2, p.P3, p.P4}) {
      Vector2 a, b;
      ComputeGuideLineEndPoints(a, b, m, at);
      line(a, b, Pix::Blue);
    }
    line(p.P1, p.P4, Pix::Green);
    innerRadius = kLinearInnerMarkerRadius;
  } else {
    // The circles share P1 as centre and take their size from the distance to P2, P3 and P4.
    for (Vector2 at : {p.P2, p.P3, p.P4})
      preview::DrawGeometryCircle(mOutput, p, p.P1, preview::SquareDistance(p, p.P1, at), false, width);
  }

  // Markers follow the guides so that the lines do not run over them.
  preview::DrawGeometryCircle(mOutput, p, p.P1, kMarkerRadius, true, width);
  preview::DrawGeometryCircle(mOutput, p, p.P2, innerRadius, true, width);
  preview::DrawGeometryCircle(mOutput, p, p.P3, innerRadius, true, width);
  preview::DrawGeometryCircle(mOutput, p, p.P4, kMarkerRadius, true, width);
  preview::DrawLabel(mOutput, p, p.P4, "P4");
  preview::DrawLabel(mOutput, p, p.P3, "P3");
  preview::DrawLabel(mOutput, p, p.P2, "P2");
  preview::DrawLabel(mOutput, p, p.P1, "P1");
}
