// The two row appliers of a 3D light: the default one (the light's own colour, nothing
// around the span) and the general one (darkened surroundings, a reference row).
#include <algorithm>
#include <vector>

#include "lighting/ThreeDSpotLight.h"
#include "platform/math/Saturate.h"

namespace {

// The row's light values in the build's own type, in a line of the calling worker's (the
// appliers may scale them in place).
SpotLight::LightValue* WorkerLightLine(const float* light, int width) {
  thread_local std::vector<SpotLight::LightValue> line;
  if (line.size() < size_t(width)) line.resize(size_t(width));
#if defined(KRV_BUILD_FLOAT)
  std::copy(light, light + width, line.data());
#else
  for (int i = 0; i < width; ++i) line[size_t(i)] = TruncateToUint32(double(light[i]));
#endif
  return line.data();
}

}  // namespace

void ThreeDSpotLight::ApplyLightToLine(const Pix* src, Pix* dst, const Pix* ref, const float* light, int row) const {
  if (row < 0 || row >= mHeight) return;
#if defined(KRV_BUILD_FLOAT)
  // The lines hold the float build's own light values, which the default applier only reads.
  if (!mGeneralPath && ref == nullptr) {
    RenderLineDefault(src, dst, light, row);
    return;
  }
#endif
  LightValue* values = WorkerLightLine(light, mWidth);
  if (mGeneralPath || ref != nullptr) RenderLineGeneral(src, dst, ref, values, row);
  else RenderLineDefault(src, dst, values, row);
}

void ThreeDSpotLight::RenderLineDefault(const Pix* src, Pix* dst, const LightValue* light, int row) const {
  if (!LineLit(row)) {
    std::copy(src, src + mWidth, dst);
    return;
  }
  const int first = std::clamp(LineFirst(row), 0, mWidth), end = std::clamp(LineEnd(row), first, mWidth);
  RenderOutsideSpanDefault(src, dst, first);
  ApplyLightColorDefault(src + first, src + end, dst + first, light + first);
  RenderOutsideSpanDefault(src + end, dst + end, mWidth - end);
}

void ThreeDSpotLight::RenderLineGeneral(const Pix* src, Pix* dst, const Pix* ref, LightValue* light, int row) const {
  if (!LineLit(row)) {
    RenderOutsideSpanGeneral(src, dst, mWidth, false);
    return;
  }
  const int first = std::clamp(LineFirst(row), 0, mWidth), end = std::clamp(LineEnd(row), first, mWidth);
  RenderOutsideSpanGeneral(src, dst, first, true);
  LightValue* span = light + first;
  if (ref != nullptr) ApplyLightColorSecondLayer(ref + first, src + first, src + end, dst + first, span);
  else ApplyLightColorGeneral(src + first, src + end, dst + first, span);
  if (mAlphaFromLight) AlphaFromLight(dst + first, span, end - first);
  RenderOutsideSpanGeneral(src + end, dst + end, mWidth - end, true);
}
