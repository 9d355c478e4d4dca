// Burns the spot shape's outline and its position markers into a rendered frame.
#pragma once

#include "image/render/BaseRenderer.h"
#include "ui/spot/PreviewWidgetSupport.h"

struct SpotPreviewWidgetParams : PreviewWidgetParams {
  using PreviewWidgetParams::PreviewWidgetParams;
};

class SpotPreviewWidgetRenderer : public BaseRenderer {
 public:
  // Fills params from the key frame's "Spot Shape" and positions; the source is not read.
  SpotPreviewWidgetRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& output,
                            SpotPreviewWidgetParams& params);
  virtual ~SpotPreviewWidgetRenderer() = default;

  // Draws from the four positions alone: angle, rotation centre, rounding and border are
  // not shown. A shape index outside 0..5 draws only the caption.
  void Render();

 private:
  [[maybe_unused]] const PixWorld& mSource;  // held for the filter, never read
  const PixWorld& mOutput;
  SpotPreviewWidgetParams& mParams;
};
