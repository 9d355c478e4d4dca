#include "filters/threed/common/ShadowGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "shell/FilterShell.h"

namespace shadow {

namespace {

constexpr float kReferenceArea = 349920.0f;  // 720 x 486
// Far beyond any image side, small enough that sums of a few stay inside 32 bits.
constexpr float kLargestLength = 1.0e8f;

float Limited(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -kLargestLength, kLargestLength); }

}  // namespace

float FrameScale(float width, float height, float downsampleX, float downsampleY) {
  return std::sqrt((width / downsampleX) * height / downsampleY / kReferenceArea);
}

float ShadowAngle(float direction) { return float((90.0f - direction) * 0.017453292519943295); }

int32_t RoundHalfUp(float v) { return int32_t(std::floor(Limited(v) + 0.5f)); }

int32_t Truncate(float v) { return int32_t(Limited(v)); }

int32_t GrowthFor(int32_t pixels) { return pixels != 0 ? std::abs(pixels) + 1 : 0; }

float CapMagnitude(float offset, int32_t limit) {
  if (std::isnan(offset)) return 0.0f;
  const float most = float(limit);
  return std::fabs(offset) > most ? std::copysign(most, offset) : offset;
}

void EnlargeFrame(FrameSetupData& frame, const FrameInputs& in) {
  const float u = FrameScale(float(frame.width), float(frame.height), in.downsampleX, in.downsampleY);
  const float ax = in.downsampleX / in.pixelAspect;
  // Divided by the field aspect here while the renderer multiplies by it: with fields the
  // frame grows by four times the offset drawn.
  const float ay = in.downsampleY / in.fieldAspectY;
  const float theta = ShadowAngle(in.direction);
  const float d = in.distance * u;
  const int32_t dx = RoundHalfUp(d * std::cos(theta) * ax);
  const int32_t dy = RoundHalfUp(d * std::sin(theta) * ay);  // positive: the shadow goes up
  const int32_t gx = GrowthFor(dx), gy = GrowthFor(dy);
  const float hb = 0.5f * in.horizontalBloom;
  const float vb = in.lockBloom ? hb : 0.5f * in.verticalBloom;
  // Margins are never negative, whatever a damaged project holds.
  const int32_t bx = std::max(0, Truncate(hb * 0.5f * ax * u * 2.0f + 0.5f));
  const int32_t by = std::max(0, Truncate(0.5f + vb * 0.5f * ay * u * 2.0f));
  const auto grown = [](int32_t side, int64_t by) {
    return int32_t(std::clamp<int64_t>(side + by, INT32_MIN, INT32_MAX));
  };
  frame.width = grown(frame.width, int64_t(gx) + 2 * int64_t(bx));
  frame.height = grown(frame.height, int64_t(gy) + 2 * int64_t(by));
  frame.originX = grown(bx, dx > 0 ? 0 : gx);
  frame.originY = grown(by, dy > 0 ? gy : 0);
}

}  // namespace shadow
