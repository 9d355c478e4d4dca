#include "resample/translate/TranslatePixMap.h"

#include <algorithm>

#include "image/PixWorld.h"
#include "pixelops/maputil/RowJobs.h"
#include "params/geometry/Matrix4.h"
#include "resample/polygon/PolygonBlur.h"

namespace {

// dest.Fill(dest.Box(), Pix::Transparent) in row bands on the job queue: on a large frame one
// thread clearing costs as much as the resampling.
void ClearOnWorkers(const PixWorld& dest, Host* host) {
  if (dest.GetBaseAddress() == nullptr || dest.ImageBitDepth() != kBuildBitsPerPixel) {
    dest.Fill(dest.Box(), Pix::Transparent);
    return;
  }
  const long width = dest.GetWidth();
  RowJobs::RunRows(host, dest.GetHeight(), [&](long first, long end) {
    for (long y = first; y < end; ++y) {
      Pix* row = dest.Line(int(y)).pixels;
      std::fill(row, row + width, Pix::Transparent);
    }
  });
  dest.SetUseAlpha(true);
}

}  // namespace

void TranslatePixMap(const PixWorld& source, const PixWorld& dest, float dh, float dv, Host* host) {
  const bool hasPixels = source.GetBaseAddress() != nullptr;
  const float w = hasPixels ? float(source.GetWidth()) : 0.0f;
  const float h = hasPixels ? float(source.GetHeight()) : 0.0f;
  Vector2 from[4] = {{0, 0}, {0, w}, {h, w}, {h, 0}};
  Vector2 to[4];
  for (int i = 0; i < 4; ++i) to[i] = Vector2{from[i].x + dv, from[i].y + dh};
  Matrix4 identity(host);
  identity.Identity();
  // The eye distance comes from the host's destination; without one it would put the flat
  // layer at the eye. The identity's mapping does not depend on the distance.
  if (!(identity.mDistance > 0.0f)) identity.mDistance = float(dest.GetWidth() > 0 ? dest.GetWidth() : 1);
  DistortionData data;
  data.destPoly = to;
  data.sourcePoly = from;
  data.layerMatrix = &identity;
  data.flatMapping = false;
  data.displaceComposite = true;
  ClearOnWorkers(dest, host);
  if (!hasPixels) return;
  PolygonBlur blur(host, dest, nullptr, data, true, false);
  blur.Render(source);
}
