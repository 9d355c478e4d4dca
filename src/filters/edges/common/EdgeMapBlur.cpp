/*
 * Turns blur amounts in full-resolution pixels into map radii and blurs an edge map with them.
 * Amounts are bounded, scaled to the current view and put through the shared curve. A requested
 * border level is written before the blur, so that it spreads inward with the rest of the map.
 */
#include "filters/edges/common/EdgeMapBlur.h"

#include <algorithm>

#include "filters/common/BlurAmountCurve.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"
#include "pixelops/floatmap/Float32Map.h"

namespace EdgeMap {

namespace {

// Not a number fails the comparison and becomes 0, and positive infinity becomes kLargestAmount.
float Bounded(float amount) { return amount >= 0.0f ? std::min(amount, kLargestAmount) : 0.0f; }

float CurveRadius(float amount) { return kRadiusShare * BlurAmountCurve(Bounded(amount)); }

}  // namespace

Radii RadiiFor(float ax, float ay, const BaseGenericXYParams& geometry) {
  // The products are bounded again: a view factor can carry a bounded amount out.
  Radii r;
  r.horizontal = CurveRadius(Bounded(ax) * geometry.mDownsampleX);
  r.vertical = CurveRadius(Bounded(ay) * geometry.mDownsampleY * geometry.mFieldAspectY);
  return r;
}

void FillBorder(Float32Map& map, int32_t border) {
  if (border != kBorderTransparent && border != kBorderOpaque) return;
  const int rows = map.Rows(), columns = map.Columns();
  if (rows <= 0 || columns <= 0) return;
  const float level = border == kBorderOpaque ? float(BuildTraits::kWhite) : 0.0f;
  // This overwrites the outermost cells, so their original values do not take part in the blur.
  std::fill_n(map.Row(0), columns, level);
  std::fill_n(map.Row(rows - 1), columns, level);
  for (int y = 0; y < rows; ++y) {
    map.At(y, 0) = level;
    map.At(y, columns - 1) = level;
  }
}

bool Blur(Float32Map& map, float ax, float ay, int32_t border, const BaseGenericXYParams& geometry, Host* host,
          bool twoPasses) {
  FillBorder(map, border);
  Radii r = RadiiFor(ax, ay, geometry);
  if (!twoPasses) {
    map.BlurMapToMap(r.horizontal, r.vertical, host, &map, 1.0f, false);
    // False here does not mean the host was content: a single pass reports no stop, so callers ask
    // the host themselves.
    return false;
  }
  // The variances of successive blurs add up, and 2 x 0.7037037 squared is about 0.99, close to
  // one full-width pass.
  r.horizontal *= kTwoPassShare;
  r.vertical *= kTwoPassShare;
  map.BlurMapToMap(r.horizontal, r.vertical, host, &map, 1.0f, false);
  // A stop here leaves the map blurred once, at the narrower radii.
  if (host != nullptr && host->ProgressReport(0, 0, true)) return true;
  map.BlurMapToMap(r.horizontal, r.vertical, host, &map, 1.0f, false);
  return false;
}

std::unique_ptr<Float32Map> BlurredChannelMap(const PixWorld& image, Float32MapChannel channel, float ax, float ay,
                                              int32_t border, const BaseGenericXYParams& geometry, Host* host) {
  if (border == kBorderTransparent || border == kBorderOpaque) {
    // The border has to be written between making the map and blurring it, so the unblurred map
    // must exist first.
    auto map = std::make_unique<Float32Map>(image, channel, false, Float32MapThreshold{}, 0, false);
    if (host == nullptr || !host->ProgressReport(0, 0, true)) Blur(*map, ax, ay, border, geometry, host, false);
    return map;
  }
  const Radii r = RadiiFor(ax, ay, geometry);
  Float32MapBlur blur;
  blur.horizontal = r.horizontal;
  blur.vertical = r.vertical;
  blur.host = host;
  return std::make_unique<Float32Map>(image, channel, 0, false, blur);
}

}  // namespace EdgeMap
