/*
 * Blurs a map by giving its own cells and those of the output map to the channel blur. BlurMap is
 * the in-place form with one radius for both directions, and BlurMapToMap does the size check, the
 * radius scaling and the run.
 */
#include <algorithm>

#include "pixelops/processmap/ProcessMap.h"
#include "pixelops/channel/ChannelBlur.h"
#include "platform/streams/LException.h"
#include "host/Host.h"

void ProcessMap::BlurMap(float radius, Host* host, bool skip, float whiteLevel) {
  if (radius == 0.0f || skip) return;
  BlurMapToMap(radius, radius, host, this, whiteLevel);
}

void ProcessMap::BlurMapToMap(float h, float v, Host* host, ProcessMap* out, float whiteLevel) {
  if (!out || out->mRows != mRows || out->mColumns != mColumns) throw LException(kProcessMapSizeErr);
  if (h == 0.0f && v == 0.0f) {
    // In place the values are already the result, and CopyTo must not be given its own map.
    if (out != this) CopyTo(*out);
    return;
  }
  if (mRows <= 0 || mColumns <= 0) return;
  const float aspect = host ? host->GetPixelAspect() : 1.0f;
  // With radii of 10, an aspect of 2 gives 7.7 across, and a half-vertical map gives 7.7 down. A
  // missing host or an aspect not above 0 counts as 1.
  const float horizontal = kRadiusWidening * h / (aspect > 0.0f ? aspect : 1.0f);
  const float vertical = (mHalfVertical ? 0.5f : 1.0f) * kRadiusWidening * v;
  // Both maps are worked on as channel buffers over their own storage; the blur's work
  // buffer holds the transposed rows between the passes.
  const int rowBytes = int(GetRowBytes());
  ChannelBuffer<MapCell> source(mColumns, mRows, Row(0), rowBytes);
  ChannelBuffer<MapCell> destination(mColumns, mRows, out->Row(0), rowBytes);
#if !defined(KRV_BUILD_FLOAT)
  source.SetLimits(int32_t(whiteLevel), 0);
  destination.SetLimits(int32_t(whiteLevel), 0);
#else
  (void)whiteLevel;
#endif
  ChannelTriangleBlur<MapCell> blur(nullptr, destination, source, host);
  blur.blur(horizontal, vertical);
}
