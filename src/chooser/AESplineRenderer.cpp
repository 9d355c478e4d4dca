/*
 * Turns a mask path into weights, one frame line at a time. The constructor places the path once,
 * moving its points by the key frame's settings about the centre of its bounds, and then prepares
 * the display list. RenderSplineMaskLine rasterises a single line into the reused mCoverage buffer
 * and converts that coverage to weights. Placement changes the caller's path itself, so a second
 * renderer built on the same path would move it again.
 */
#include "chooser/AESplineRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "draw/LPath.h"
#include "draw/MatrixRecord.h"
#include "params/BaseKeyFrame.h"

namespace {

// 16.16 fixed point, saturated at the int32 ends (NaN as 0).
Fixed FixedOf(double v) {
  // 1.0 becomes 65536 and 0.5 becomes 32768. The clamp has to precede the conversion, because
  // converting an out-of-range double to an integer is undefined.
  const double f = v * 65536.0;
  if (std::isnan(f)) return 0;
  return Fixed(std::clamp(f, -2147483647.0, 2147483647.0));
}

Fixed FixedEntry(BaseKeyFrame& kf, uint32_t id) { return FixedOf(kf.GetParamValue(id).Float()); }

// Coverage limited to 0..0x10000 as a weight; the rasteriser may overshoot full coverage.
MapCell CoverageWeight(Fixed coverage, bool invert) {
  const int32_t c = std::clamp<int32_t>(coverage, 0, 0x10000);
#if defined(KRV_BUILD_FLOAT)
  const float w = float(c) / 65536.0f;
  return invert ? 1.0f - w : w;
#else
  const int32_t w = c >> 6;  // 65536 / 1024
  return invert ? kMapCellFull - w : w;
#endif
}

}  // namespace

AESplineRenderer::AESplineRenderer(BaseKeyFrame& kf, LPath* path, int width, int height, float aspect)
    : mPath(path) {
  if (!mPath) return;
  const Fixed offsetH = FixedEntry(kf, 694), offsetV = FixedEntry(kf, 695);
  const Fixed scale = FixedEntry(kf, 696), rotation = FixedEntry(kf, 697);
  if (offsetH != 0 || offsetV != 0 || rotation != 0 || scale != 0x10000) {
    FixedRect bounds{};
    mPath->GetBounds(bounds);
    // Summed in 64 bits, since two 16.16 edges can overflow 32.
    const Fixed cx = Fixed((int64_t(bounds.left) + bounds.right) / 2);
    const Fixed cy = Fixed((int64_t(bounds.top) + bounds.bottom) / 2);
    const double a = std::isfinite(aspect) && aspect > 0 ? aspect : 1.0;
    MatrixRecord m;
    SetIdentityMatrix(&m);
    // Stretching by the aspect before the rotation and undoing it afterwards lets the path turn in
    // square units; otherwise it would shear on non-square pixels.
    ScaleMatrix(&m, FixedOf(a), 0x10000, cx, cy);
    RotateMatrix(&m, rotation, cx, cy);
    ScaleMatrix(&m, FixedOf(1.0 / a), 0x10000, cx, cy);
    ScaleMatrix(&m, scale, scale, cx, cy);
    // Offsets are fractions of the frame: 0.25 on a width of 1920 moves the path 480 pixels.
    TranslateMatrix(&m, FixedOf(double(offsetH) / 65536.0 * width), FixedOf(double(offsetV) / 65536.0 * height));
    mPath->MapPoints(m);
  }
  mPath->SetFillType(kEvenOddFill);
  mDisplayList = std::make_unique<CDisplayList>(mPath->GetFixedPath(), nullptr, kOpenFrameFill);
  mDisplayList->InitializeDistanceCache(&mDistanceCache);
  // Settles the path's own display list here, so Mask only reads it.
  FixedRect bounds{};
  mPath->GetBounds(bounds);
}

AESplineRenderer::~AESplineRenderer() = default;

void AESplineRenderer::RenderSplineMaskLine(int line, int width, MapCell* weights, const PcParms& parms) {
  if (!weights || width <= 0) return;
  if (!mPath) {
    const bool dotted = line % 4 == 0;
    for (int x = 0; x < width; ++x) weights[x] = dotted && x % 4 == 0 ? MapCell(0) : kMapCellFull;
    return;
  }
  const bool invert = parms.invert != 0;
  // The blit device addresses pixels in 16 bits; beyond that nothing is covered.
  if (line < 0 || line >= INT16_MAX || width > INT16_MAX) {
    std::fill(weights, weights + width, CoverageWeight(0, invert));
    return;
  }
  // Zeroed for each line, so no coverage of the previous line remains.
  mCoverage.assign(size_t(width), 0);
  TBlitDevice device{};
  device.cells = mCoverage.data();
  device.rowBytes = uint32_t(width) * 4u;
  device.bounds.top = int16_t(line);
  device.bounds.left = 0;
  // The last line accepted is 32766, whose bottom of 32767 still fits 16 bits.
  device.bounds.bottom = int16_t(line + 1);
  device.bounds.right = int16_t(width);
  mPath->Mask(device, kRenderAllRows);
  for (int x = 0; x < width; ++x) weights[x] = CoverageWeight(mCoverage[size_t(x)], invert);
}
