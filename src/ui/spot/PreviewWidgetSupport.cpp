/*
 * Gives the preview renderers their shared steps: positions scaled from key-frame fractions to
 * output pixels, the caption, and markers and labels sized for the output's resolution.
 * ReadPositions has to fill the parameters before anything is measured or drawn from them.
 */
#include "ui/spot/PreviewWidgetSupport.h"

#include <cmath>

#include "image/PixWorld.h"
#include "image/text/RenderMessage.h"
#include "params/BaseKeyFrame.h"
#include "shell/FilterShell.h"
#include "ui/spot/PreviewDrawing.h"

PreviewWidgetParams::PreviewWidgetParams(FilterShell& shell, const PixWorld& output)
    : PreviewWidgetParams(shell.GetHost(), output) {}

PreviewWidgetParams::PreviewWidgetParams(Host* host, const PixWorld& output) : BaseGenericXYParams(host, &output) {}

namespace preview {

void ReadPositions(BaseKeyFrame& frame, const PixWorld& output, uint32_t typeId, uint32_t firstPoint,
                   PreviewWidgetParams& params) {
  params.type = frame.GetParamValue(typeId).Int();
  const float w = static_cast<float>(output.GetWidth()), h = static_cast<float>(output.GetHeight());
  Vector2* points[] = {&params.P1, &params.P2, &params.P3, &params.P4};
  for (int i = 0; i < 4; ++i) {
    // Each point takes two identifiers, so the four start at firstPoint, +2, +4 and +6. The
    // horizontal fraction lands in y: 0.5 on a 1920-wide output gives y 960.
    const uint32_t id = firstPoint + 2 * i;
    points[i]->y = frame.GetParamValue(id).Float() * w;
    points[i]->x = frame.GetParamValue(id + 1).Float() * h;
  }
}

int DrawCaption(const PixWorld& output) {
  RenderMessage(output, "Preview", 16.0f, 192, static_cast<RenderMessagePosition>(5), Vector2{0.0f, 0.0f});
  // The width must exceed 760 for thick lines, so 760 itself still gets 2.
  return output.GetWidth() > 760 ? 4 : 2;
}

void DrawGeometryCircle(const PixWorld& output, const PreviewWidgetParams& p, Vector2 centre, float r, bool green,
                        int width) {
  // The output-to-square factors are the reciprocals of the stored ones, so neither stored value
  // may be zero.
  DrawCircle(output, centre, r, green ? Pix::Green : Pix::Blue, width, p.mDownsampleX, p.mDownsampleY,
             1.0f / p.mInversePixelAspect, 1.0f / p.mFieldAspectY);
}

float SquareDistance(const PreviewWidgetParams& p, Vector2 from, Vector2 to) {
  // The inverse scales undo downsampling: with a factor of 2, 30 output columns count as 60.
  const float dx = (to.y - from.y) * p.mInverseScaleX, dy = (to.x - from.x) * p.mInverseScaleY;
  return std::sqrt(dx * dx + dy * dy);
}

void DrawLabel(const PixWorld& output, const PreviewWidgetParams& p, Vector2 at, const char* text) {
  // The anchor is (row, column): 12 full-resolution pixels right of and below the marker.
  RenderMessage(output, text, 29.0f, 166, static_cast<RenderMessagePosition>(14),
                Vector2{at.x + 12.0f * p.mDownsampleY, at.y + 12.0f * p.mDownsampleX});
}

}  // namespace preview
