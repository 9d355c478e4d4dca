// Burns a two-point gradient's guides and its position markers into a rendered frame.
#pragma once

#include "image/render/BaseRenderer.h"
#include "ui/spot/PreviewWidgetSupport.h"

struct GradientPreviewWidgetParams : PreviewWidgetParams {
  using PreviewWidgetParams::PreviewWidgetParams;
};

class GradientPreviewWidgetRenderer : public BaseRenderer {
 public:
  // Fills params from the key frame's "Gradient Mode" and positions; the source is not read.
  GradientPreviewWidgetRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& output,
                                GradientPreviewWidgetParams& params);
  virtual ~GradientPreviewWidgetRenderer() = default;

  // Mode 0: guide lines through the positions across the direction P1 to P4; any other
  // mode: circles around P1 through the other positions.
  void Render();

  // The ends, on the output's border rows (steep) or columns, of the line of slope m in
  // square pixels through point. All points in output pixels, vertical first.
  void ComputeGuideLineEndPoints(Vector2& first, Vector2& second, float m, Vector2 point) const;

 private:
  [[maybe_unused]] const PixWorld& mSource;  // held for the filter, never read
  const PixWorld& mOutput;
  GradientPreviewWidgetParams& mParams;
};
