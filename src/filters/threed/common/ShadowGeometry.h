// Where a drop shadow falls and how far the output grows to hold it: the frame scale that
// turns lengths of a 720 x 486 frame into the layer's, the shadow's direction, the enlarged
// frame and the caps on the offsets.
#pragma once

#include <cstdint>

struct FrameSetupData;

namespace shadow {

// sqrt((W / dsx) * (H / dsy) / (720 * 486)): W, H the layer as handed over, dsx, dsy the
// downsample ratios, so the product is the full-resolution area.
float FrameScale(float width, float height, float downsampleX, float downsampleY);
// The direction as a compass bearing (0 up, 90 right) turned into radians of the usual
// orientation.
float ShadowAngle(float direction);
// floor(v + 0.5) as an integer; NaN gives 0 and magnitudes are kept within what an image
// side can be many times over, so no conversion overflows.
int32_t RoundHalfUp(float v);
// trunc(v) under the same limits.
int32_t Truncate(float v);
// The growth an offset of `pixels` needs: |pixels| + 1, 0 without an offset.
int32_t GrowthFor(int32_t pixels);
// The offset's magnitude cut to `limit`, its sign kept (NaN gives 0).
float CapMagnitude(float offset, int32_t limit);

// The settings the output enlargement reads.
struct FrameInputs {
  float direction = 135.0f;
  float distance = 5.0f;
  float horizontalBloom = 0.0f;
  float verticalBloom = 0.0f;
  bool lockBloom = true;
  float downsampleX = 1.0f;
  float downsampleY = 1.0f;
  float pixelAspect = 1.0f;
  float fieldAspectY = 1.0f;  // 0.5 while fields are rendered
};

// Grows `frame` (entering with the layer's size) by the offset and the bloom margins and
// places the layer's top-left corner inside it.
void EnlargeFrame(FrameSetupData& frame, const FrameInputs& in);

}  // namespace shadow
