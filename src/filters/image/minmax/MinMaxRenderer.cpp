/*
 * Turns two radii into odd window widths and runs the row and column passes that filter the source
 * into the destination. Render picks the route: a copy when there is nothing to filter, one or two
 * passes for a single operation, one pass for a combined operation in one direction, or three-pass
 * runs for both directions. A parameter record is copied and adjusted from pass to pass. A true
 * result means the host stopped the work, and it is returned at once so that later passes do not
 * start.
 */
#include "filters/image/minmax/MinMaxRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/image/minmax/MinMaxBins.h"
#include "filters/image/minmax/MinMaxPass.h"
#include "params/BaseKeyFrame.h"

namespace MinMaxFilterNS {

namespace {

// Within this of a whole number a radius counts as whole.
constexpr float kWholeTolerance = 0.0001f;

// The widths of one direction for radius a over an extent of e pixels.
struct Widths {
  // Both are odd, and wide equals width unless interpolation is set.
  int32_t width = 1, wide = 1;
  bool interpolation = false;
  float fraction = 0.0f;
};

// Rounds an even width up so that the window has a centre pixel: 4 becomes 5, 5 stays 5, and zero
// or less becomes 1.
int32_t MadeOdd(int32_t w) { return w > 0 ? (w & ~1) + 1 : 1; }

Widths WidthsFor(float a, long extent, bool smoother, bool force) {
  // A damaged radius (NaN, negative, huge) cannot reach the integer conversions: the window is
  // bounded by the image anyway.
  if (!(a > 0.0f)) a = 0.0f;
  a = std::min(a, 1.0e6f);
  // Windows stay within what the histograms' 16-bit counts hold.
  const int32_t e = int32_t(std::min(extent, 32767L));
  Widths w;
  // Radius 2.5 with smoothing blends widths 5 and 7 at fraction 0.5; without it the radius rounds
  // to 3 and the width is 7. Force interpolates whole radii too, at fraction 0.
  w.interpolation = force || (smoother && std::fabs(a - std::floor(a + 0.5f)) >= kWholeTolerance);
  if (!w.interpolation) {
    w.width = w.wide = MadeOdd(std::min(2 * int32_t(a + 0.5f) + 1, e));
    return w;
  }
  const int32_t n = int32_t(a);
  w.fraction = a - float(n);
  const int32_t narrow = std::min(2 * n + 1, e);
  w.width = MadeOdd(narrow);
  w.wide = narrow > 0 ? w.width + 2 : 3;
  // The wide window has to fit the extent. At radius 2.5 and extent 6, width 7 does not, so 5 is
  // used alone; the fraction keeps its value, so interpolation must be checked first.
  if (e <= 0 || e < w.wide) {
    w.interpolation = false;
    w.wide = w.width;
  }
  return w;
}

// A one-pixel window changes nothing by itself, but radius 0.4 with smoothing has widths 1 and 3
// and still needs its pass.
bool Needed(int32_t width, bool interpolation) { return interpolation || width != 1; }

}  // namespace

MinMaxRenderer::MinMaxRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                               float horizontalRadius, float verticalRadius)
    : BaseRenderer(host, keyFrame),
      mSource(source),
      mDest(dest),
      mHorizontalRadius(horizontalRadius),
      mVerticalRadius(verticalRadius) {}

void MinMaxRenderer::SetupFilterWidths(MinMaxParams& params, bool force) const {
  const bool smoother = mKeyFrame.GetParamValue(kSmootherInterpolationID).Int() != 0;
  const bool hasImage = mSource.GetBaseAddress() != nullptr;
  // Without an image the extent is 0 and both widths become 1, even when forced, so Render takes
  // the copy route.
  const Widths h = WidthsFor(mHorizontalRadius, hasImage ? mSource.GetWidth() : 0, smoother, force);
  const Widths v = WidthsFor(mVerticalRadius, hasImage ? mSource.GetHeight() : 0, smoother, force);
  params.mHorizontalWidth = h.width;
  params.mHorizontalWideWidth = h.wide;
  params.mHorizontalInterpolation = h.interpolation;
  params.mHorizontalFraction = h.fraction;
  params.mVerticalWidth = v.width;
  params.mVerticalWideWidth = v.wide;
  params.mVerticalInterpolation = v.interpolation;
  params.mVerticalFraction = v.fraction;
}

bool MinMaxRenderer::Render() {
  MinMaxParams params;
  SetupFilterWidths(params, false);
  const bool horizontal = Needed(params.mHorizontalWidth, params.mHorizontalInterpolation);
  const bool vertical = Needed(params.mVerticalWidth, params.mVerticalInterpolation);
  params.mOperation = mKeyFrame.GetParamValue(kOperationID).Int();
  params.mChannel = mKeyFrame.GetParamValue(kChannelID).Int();
  // Items a damaged project may hold beyond the menus filter nothing.
  const bool known = params.mOperation >= kOperationMinimum && params.mOperation <= kOperationMaxThenMin &&
                     params.mChannel >= kChannelRGB && params.mChannel <= kChannelAlpha;
  if ((!horizontal && !vertical) || !known) {
    mSource.CopyTo(mDest);
    return false;
  }
  if (params.mOperation <= kOperationMaximum) {
    params.mSingleOperation = true;
    params.mPassOperation = MinMaxOperation(params.mOperation);
    return RenderSingle(params, horizontal, vertical);
  }
  params.mPassOperation = MinMaxOperation(params.mOperation);
  if (!horizontal || !vertical) {
    params.mSingleOperation = false;
    params.mDirection = horizontal ? kModeRows : kModeColumns;
    return RenderMinMaxPass(mSource, mDest, params);
  }
  if (!params.mHorizontalInterpolation) return RenderCombined(mDest, params);
  // Both horizontal sizes through all three passes, blended at the end.
  params.mHorizontalInterpolation = false;
  // Rows are filtered in the first and the last pass, so blending inside them would mix the sizes
  // twice; two images keep the sizes apart until MixImages.
  PixWorld wide(int(mSource.GetWidth()), int(mSource.GetHeight()));
  PixWorld narrow(int(mSource.GetWidth()), int(mSource.GetHeight()));
  MinMaxParams p = params;
  p.mHorizontalWidth = params.mHorizontalWideWidth;
  if (RenderCombined(wide, p)) return true;
  // Both fields are set because the pass's margin comes from the larger one. The vertical
  // interpolation stays on in p and happens within each column pass.
  p.mHorizontalWidth = p.mHorizontalWideWidth = params.mHorizontalWidth;
  if (RenderCombined(narrow, p)) return true;
  MixImages(mDest, wide, narrow, params.mHorizontalFraction);
  return false;
}

bool MinMaxRenderer::RenderSingle(const MinMaxParams& params, bool horizontal, bool vertical) {
  MinMaxParams p = params;
  if (horizontal) {
    p.mDirection = kModeRows;
    if (RenderMinMaxPass(mSource, mDest, p)) return true;
  }
  if (!vertical) return false;
  // After a row pass the columns must read its results from the destination: the extreme of the
  // row extremes is that of the whole rectangle.
  p.mDirection = kModeColumns;
  return RenderMinMaxPass(horizontal ? mDest : mSource, mDest, p);
}

// First operation along rows, both along columns, second along rows.
bool MinMaxRenderer::RenderCombined(const PixWorld& dest, MinMaxParams params) {
  // The column pass ends the first operation and begins the second, so four steps fit in three
  // passes. For minimum then maximum they are row minima, column minima, column maxima, row
  // maxima.
  const bool opening = params.mOperation == kOperationMinThenMax;
  MinMaxParams p = params;
  p.mSingleOperation = true;
  p.mDirection = kModeRows;
  p.mPassOperation = opening ? kOperationMinimum : kOperationMaximum;
  if (RenderMinMaxPass(mSource, dest, p)) return true;
  p.mSingleOperation = false;
  p.mDirection = kModeColumns;
  p.mPassOperation = MinMaxOperation(params.mOperation);
  if (RenderMinMaxPass(dest, dest, p)) return true;
  p.mSingleOperation = true;
  p.mDirection = kModeRows;
  p.mPassOperation = opening ? kOperationMaximum : kOperationMinimum;
  return RenderMinMaxPass(dest, dest, p);
}

bool MinMaxRenderer::RenderMinMaxPass(const PixWorld& source, const PixWorld& dest, const MinMaxParams& params) {
  GenericXYProcess process(mHost, &mSource, &mDest, false, 0);
  // The pass needs the process's group count, so the process is built first. The pass keeps params
  // by reference, so the record has to outlive it.
  MinMaxPass pass(mHost, &source, &dest, params, process.GetGroupCount());
  // Columns go by blocks, so that the pass reads whole pieces of rows.
  return process.Process(pass, params.mDirection == kModeRows ? kModeRows : kModeColumnBlocks);
}

void MinMaxRenderer::MixImages(const PixWorld& dest, const PixWorld& wide, const PixWorld& narrow, float fraction) {
  const int32_t weight = BlendWeight(fraction);
  // Destination pixels outside the area common to all three images are not written.
  const long width = std::min({dest.GetWidth(), wide.GetWidth(), narrow.GetWidth()});
  const long height = std::min({dest.GetHeight(), wide.GetHeight(), narrow.GetHeight()});
  for (long y = 0; y < height; ++y) {
    Pix* out = dest.Line(int(y)).pixels;
    const Pix* w = wide.Line(int(y)).pixels;
    const Pix* n = narrow.Line(int(y)).pixels;
    for (long x = 0; x < width; ++x) {
      out[x].alpha = BlendWidths(n[x].alpha, w[x].alpha, fraction, weight);
      out[x].red = BlendWidths(n[x].red, w[x].red, fraction, weight);
      out[x].green = BlendWidths(n[x].green, w[x].green, fraction, weight);
      out[x].blue = BlendWidths(n[x].blue, w[x].blue, fraction, weight);
    }
  }
}

}  // namespace MinMaxFilterNS
