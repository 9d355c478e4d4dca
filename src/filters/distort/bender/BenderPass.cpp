/*
 * Renders each destination row by inverse mapping: a pixel is projected onto the line, its
 * position t gives a shape value, and the source is read at the place that value shifts to.
 * RenderLine chooses the style once per row and enters a RenderRow compiled for that shape, so the
 * pixel loop has no style switch. The frame's record and the renderer are held by reference and
 * must outlive the pass.
 */
#include "filters/distort/bender/BenderPass.h"

#include <climits>
#include <limits>

#include "filters/distort/bender/BenderParamIds.h"
#include "filters/distort/bender/BenderRenderer.h"
#include "filters/distort/bender/BenderShapes.h"
#include "filters/common/ChooserWeight.h"
#include "image/ImageView.h"
#include "resample/area/AreaResample.h"

namespace BenderFilterNS {

TopDownRows::TopDownRows(const PixWorld* world) {
  const ImageView v = ViewOf(world != nullptr ? world->GetImage() : nullptr);
  // The sizes are narrowed to 32 bits below, so a larger image is left empty too, and Row then
  // answers null for every line.
  if (!v.Holds(kBuildBitsPerPixel) || v.width > INT32_MAX || v.height > INT32_MAX) return;
  width = int32_t(v.width);
  height = int32_t(v.height);
  if (world->IsBottomUp()) {
    first = v.Row(v.height - 1);
    stride = -std::ptrdiff_t(v.rowBytes);
  } else {
    first = v.base;
    stride = std::ptrdiff_t(v.rowBytes);
  }
}

BenderPass::BenderPass(Host* host, const PixWorld* source, const PixWorld* dest, const BenderParams& params,
                       int32_t, const BenderRenderer& renderer)
    : BaseGenericXYPass(source, dest, host),
      mParams(params),
      mRenderer(renderer),
      mSourceRows(mSource),
      mDestRows(mDestination) {
  // The pixel loop tests for the resampler and not for the flag, so the quality must be settled in
  // the record before the pass is built.
  if (params.mHighQuality) {
    // The frame's transparency is not surveyed: every box is sampled whole.
    mResampler = std::make_unique<AreaResample>(host, *mSource, true);
  }
}

BenderPass::~BenderPass() = default;

void BenderPass::RenderLine(uint32_t line, int32_t) {
  switch (mParams.mStyle) {
    case kStyleBend: return Benderit(line);
    case kStyleCurvy: return BenderitSm(line);
    case kStyleTriangle: return BenderitSh(line);
    case kStyleSmoothShift: return BenderitSo(line);
    case kStyleSharpShift: return BenderitLinear(line);
    case kStylePointed: return BenderitPointed(line);
    case kStyleCupped: return BenderitCupped(line);
    case kStyleSinuous: return BenderitSinuous(line);
    case kStyleZigZag: return BenderitTriangleWave(line);
    case kStyleOscillator: return BenderitOscillator(line);
    default: return CopyRow(line);
  }
}

void BenderPass::Benderit(uint32_t line) { RenderRow<shapes::Bend>(line); }
void BenderPass::BenderitSm(uint32_t line) { RenderRow<shapes::Curvy>(line); }
void BenderPass::BenderitSh(uint32_t line) { RenderRow<shapes::Triangle>(line); }
void BenderPass::BenderitSo(uint32_t line) { RenderRow<shapes::SmoothShift>(line); }
void BenderPass::BenderitLinear(uint32_t line) { RenderRow<shapes::SharpShift>(line); }
void BenderPass::BenderitPointed(uint32_t line) { RenderRow<shapes::Pointed>(line); }
void BenderPass::BenderitCupped(uint32_t line) { RenderRow<shapes::Cupped>(line); }
void BenderPass::BenderitSinuous(uint32_t line) { RenderRow<shapes::Sinuous>(line); }
void BenderPass::BenderitTriangleWave(uint32_t line) { RenderRow<shapes::ZigZag>(line); }
void BenderPass::BenderitOscillator(uint32_t line) { RenderRow<shapes::Oscillator>(line); }

void BenderPass::CopyRow(uint32_t line) {
  Pix* out = mDestRows.Row(line);
  if (out == nullptr) return;
  const Pix* in = mSourceRows.Row(line);
  const int32_t sourceWidth = in != nullptr ? mSourceRows.width : 0;
  // Columns past the source's width, and lines past its last row, become transparent.
  for (int32_t x = 0; x < mDestRows.width; ++x) out[x] = x < sourceWidth ? in[x] : Pix::Transparent;
}

template <class Shape>
void BenderPass::RenderRow(uint32_t line) {
  Pix* out = mDestRows.Row(line);
  if (out == nullptr) return;
  const BenderParams& p = mParams;
  const Pix* in = mSourceRows.Row(line);
  const int32_t width = mDestRows.width;
  const int32_t sourceWidth = in != nullptr ? mSourceRows.width : 0;
  const float v = float(line) * p.mToLayerY;
  const float dv = v - p.mPointAY;
  const float sw = float(mSourceRows.width), sh = float(mSourceRows.height);
  const ChannelProcessMap* map = mRenderer.Weights();
  const familychooser::ChooserWeightRow weights(map, int(line));
  // The shape at the last t: along a line across the rows t stays the same for the whole row,
  // and the sines need not be taken again.
  float shapeT = std::numeric_limits<float>::quiet_NaN(), f = 0.0f;
  shapes::Box box{0.5f, 0.5f};

  for (int32_t x = 0; x < width; ++x) {
    const float u = float(x) * p.mToLayerX;
    // The offset from A is projected onto the line and divided by its length: with A at (0, 0) and
    // B at (0, 100), mAlongY is 0.01, so a pixel at y 25 has t = 0.25 whatever its x.
    float t = (u - p.mPointAX) * p.mAlongX + dv * p.mAlongY;
    bool displaced = true;
    if (map != nullptr) {
      const float w = weights.At(x);
      // A partial weight scales the position and not the shift: at weight 0.5, a t of 0.8 takes
      // the shape's value at 0.4. At weight 0 the pixel is copied, except in the shape that goes
      // on with t = 0.
      if (w == 0.0f) {
        if constexpr (Shape::kSamplesAtZeroWeight) t = 0.0f;
        else displaced = false;
      } else if (w != 1.0f) {
        t *= w;
      }
    }
    if (!displaced || !Shape::Displaced(t)) {
      out[x] = x < sourceWidth ? in[x] : Pix::Transparent;
      continue;
    }
    // shapeT starts as NaN, which equals nothing, so the first displaced pixel of a row computes
    // its shape.
    if (!(t == shapeT)) {
      shapeT = t;
      f = Shape::Value(t);
      if (mResampler != nullptr) box = Shape::Boxes(t, f, p.mSpreadX, p.mSpreadY);
    }
    // The shift is perpendicular to the line: for one running straight down, mShiftY is 0 and the
    // sample moves along x alone. It is the sample that moves, so the picture appears to move the
    // opposite way.
    const float su = u + f * p.mShiftX;
    const float sv = v - f * p.mShiftY;
    if (mResampler != nullptr) {
      mResampler->ResamplePix(su * p.mToSourceX + 0.5f, sv * p.mToSourceY + 0.5f, p.mToSourceX * box.x,
                              p.mToSourceY * box.y, out[x]);
      continue;
    }
    // Tested as floats before the conversion, so a far or undefined position never converts.
    const float fy = sv * p.mToSourceY + 0.5f;
    const float fx = su * p.mToSourceX + 0.5f;
    // The added 0.5 makes truncation pick the nearest pixel: a position of 6.6 becomes 7.1 and
    // reads column 7. An empty source has bounds of 0, so the test fails before its null row could
    // be indexed.
    if (fy >= 0.0f && fy < sh && fx >= 0.0f && fx < sw) out[x] = mSourceRows.Row(uint32_t(fy))[int32_t(fx)];
    else out[x] = Pix::Transparent;
  }
}

}  // namespace BenderFilterNS
