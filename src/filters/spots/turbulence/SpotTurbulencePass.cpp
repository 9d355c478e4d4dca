/*
 * Finds the source position each destination pixel shows once the vortices have turned it, and
 * writes the sampled rows; with a spot and a preview mode it paints the spot's weight instead.
 * RenderBlock chooses between the two paths, and the turbulence path has SamplePositions fill the
 * band's position rows before it samples. The record and its vortices are only read here and must
 * outlive the pass. Scratch belongs to a band, so two blocks with the same band number must not
 * run at once.
 */
#include "filters/spots/turbulence/SpotTurbulencePass.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "filters/common/ChooserWeight.h"
#include "filters/spots/common/SpotWeight.h"
#include "filters/spots/turbulence/SpotTurbulenceParamIds.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixWorldAccessor.h"

namespace SpotTurbulenceFilterNS {

namespace {

constexpr int kOutOfMemory = 4;
constexpr int kStopCheckRows = 16;
// Culling by reach must never drop a vortex whose exponent the float sums would take below the
// cutoff: the reach is widened by a thousandth and a column on each side.
constexpr double kReachMargin = 1.001;

// Reflects a position at the frame's edges, then keeps it from below (not a number reads 0).
inline float Mirrored(float p, float last) {
  // Each edge folds once: with last 99, -5 becomes 5 and 103 becomes 95. A position too far out
  // for one fold, such as 250, lands at -52 and is held at 0.
  if (p < 0.0f) p = -p;
  if (p > last) p = 2.0f * last - p;
  return p > 0.0f ? p : 0.0f;
}

// The preview's pixels: the weight as opaque grey, or the source moved toward red by w / 2.
inline Pix GreyOf(float w) {
  Pix out;
  if constexpr (BuildTraits::kIsInteger) {
    using Channel = BuildTraits::Channel;
    const Channel level = Channel(std::floor(w * float(kBuildWhiteLevel) + 0.5f));
    out.alpha = Channel(kBuildWhiteLevel);
    out.red = out.green = out.blue = level;
  } else {
    out.alpha = 1.0f;
    out.red = out.green = out.blue = w;
  }
  return out;
}

inline Pix TowardRed(const Pix& s, float w) {
  const Pix& red = Pix::Red;
  Pix out;
  if constexpr (BuildTraits::kIsInteger) {
    using Channel = BuildTraits::Channel;
    // Weight 1 gives k = 512, an even mix of source and red; weight 0 gives k = 0, which leaves
    // each channel exactly as it was.
    const int32_t k = int32_t(w * 512.0f + 0.5f);  // w / 2 in 1024ths
    auto mix = [k](int32_t a, int32_t b) { return Channel((a * (1024 - k) + b * k + 512) >> 10); };
    out.alpha = mix(s.alpha, red.alpha);
    out.red = mix(s.red, red.red);
    out.green = mix(s.green, red.green);
    out.blue = mix(s.blue, red.blue);
  } else {
    const float h = w * 0.5f;
    out.alpha = s.alpha + (red.alpha - s.alpha) * h;
    out.red = s.red + (red.red - s.red) * h;
    out.green = s.green + (red.green - s.green) * h;
    out.blue = s.blue + (red.blue - s.blue) * h;
  }
  return out;
}

}  // namespace

SpotTurbulencePass::SpotTurbulencePass(Host* host, const PixWorld& source, const PixWorld& destination,
                                       const SpotTurbulenceParams& params, int bandCount)
    : BaseGenericXYPass(&source, &destination, host),
      mParams(params),
      mDomain{float(destination.GetWidth()), float(destination.GetHeight()), params.mScaleX, params.mScaleY},
      mBorderWidth(params.mSpotShape ? params.mSpotShape->mBorderWidth : 0.0f),
      mBorderPosition(params.mSpotShape ? params.mSpotShape->mBorderPosition : 0) {
  // The renderer has to fill the record first: its vortex count sizes the scratch here, and the
  // row loops index that scratch without growing it.
  const size_t vortices = size_t(std::max(params.mActiveVortexCount, 0));
  const size_t width = size_t(std::max<long>(destination.GetWidth(), 0));
  try {
    mScratch.resize(size_t(std::max(bandCount, 1)));
    for (BandScratch& s : mScratch) {
      s.listed.resize(vortices);
      s.reaching.resize(vortices);
      s.first.resize(vortices);
      s.last.resize(vortices);
      s.acting.resize(vortices);
      s.cuts.resize(2 * vortices + 2);
      s.px.resize(width);
      s.py.resize(width);
    }
  } catch (const std::bad_alloc&) {
    throw kOutOfMemory;
  }
}

SpotTurbulencePass::~SpotTurbulencePass() = default;

bool SpotTurbulencePass::Stopped(int y) const {
  // Asks the host on rows 0, 16, 32 and so on, counted from the frame's top rather than the
  // block's, so a short block may pass without asking.
  return y % kStopCheckRows == 0 && mHost != nullptr && mHost->ProgressReport(0, 0, true);
}

void SpotTurbulencePass::RenderBlock(ShortRect& block, int32_t band) {
  if (band < 0 || size_t(band) >= mScratch.size()) return;
  const int32_t mode = mParams.mPreviewMode;
  // Without a spot there is no weight to show, so a preview mode then still renders the
  // turbulence.
  const bool preview = !mParams.mNoSpot && (mode == kPreviewViewGradient || mode == kPreviewMaskGradient);
  if (preview) RenderPreview(block, band);
  else RenderTurbulence(block, band);
}

float SpotTurbulencePass::SpotWeightAt(float X, float Y) const {
  return SpotWeightAtLeastPixel(mParams.mSpotShape->GetSpotDistanceRoundedSimple(X, Y), mBorderWidth, mBorderPosition);
}

float SpotTurbulencePass::Weight(float X, float Y, float chooser) const {
  // Every pixel lies strictly inside the frame rectangle that stands for "None".
  float w = mParams.mNoSpot ? 1.0f : SpotWeightAt(X, Y);
  // Inverting comes before the chooser, so a chooser weight of 0 holds the pixel still either way:
  // spot 0.25 inverts to 0.75, and a chooser of 0.5 makes it 0.375.
  if (mParams.mInvertSpot) w = 1.0f - w;
  return w * chooser;
}

// Narrows the vortices by row, then by column span, then by exact distance, so that the costly
// sine and cosine run only for those that act on the pixel.
void SpotTurbulencePass::SamplePositions(int y, int band, float* px, float* py) {
  BandScratch& s = mScratch[size_t(band)];
  const int width = int(mDestination->GetWidth());
  const float fy = float(y);
  const float Y = mDomain.Y(y);
  const Vortex* vortices = mParams.mVortices;
  const float cutoff = mParams.mCutoff;

  int listed = 0;
  for (int32_t k = 0; k < mParams.mActiveVortexCount; ++k)
    if (vortices[k].mYMin <= Y && Y <= vortices[k].mYMax) s.listed[size_t(listed++)] = k;

  // The columns each listed vortex can reach on this row: beyond them its exponent is at
  // least the cutoff, so leaving it out there changes no sum.
  int reaching = 0, cuts = 0;
  s.cuts[size_t(cuts++)] = 0;
  s.cuts[size_t(cuts++)] = width;
  for (int i = 0; i < listed; ++i) {
    const int32_t k = s.listed[size_t(i)];
    const Vortex& v = vortices[k];
    const double dy = double(Y) - double(v.mY);
    // Solves (dx * dx + dy * dy) * falloff < cutoff for dx * dx. Falloff 0.005, cutoff 4 and dy 20
    // leave 800.8 - 400 = 400.8, a half-width of about 20 domain pixels.
    const double room = double(cutoff) / double(v.mFalloff) * kReachMargin - dy * dy;
    if (!(room >= 0.0)) continue;
    const double r = std::sqrt(room);
    // Undoes VortexDomain::X: in a frame 100 wide at scale 1, a vortex at 100 with r = 20 covers
    // columns 30 to 70, widened below to 29 to 71.
    const double lo = (double(v.mX) - r) * double(mDomain.scaleX) - double(mDomain.width) * 0.5;
    const double hi = (double(v.mX) + r) * double(mDomain.scaleX) - double(mDomain.width) * 0.5;
    // Spans wholly off the row go before the casts, which the bounds then keep within int; the
    // negated tests also drop values that are not numbers.
    if (!(hi >= -1.0) || !(lo <= double(width))) continue;
    const int first = int(std::max(std::floor(lo) - 1.0, 0.0));
    const int last = int(std::min(std::ceil(hi) + 1.0, double(width - 1)));
    if (first > last) continue;
    s.reaching[size_t(reaching)] = k;
    s.first[size_t(reaching)] = first;
    s.last[size_t(reaching)] = last;
    ++reaching;
    s.cuts[size_t(cuts++)] = first;
    s.cuts[size_t(cuts++)] = last + 1;
  }
  // Sorted and without duplicates, neighbouring cuts bound spans of at least one column. A width
  // of 0 leaves a single cut and so no span.
  std::sort(s.cuts.begin(), s.cuts.begin() + cuts);
  cuts = int(std::unique(s.cuts.begin(), s.cuts.begin() + cuts) - s.cuts.begin());

  const familychooser::ChooserWeightRow chooser(mParams.mWeightMap, y);
  const float lastX = float(width - 1), lastY = mDomain.height - 1.0f;
  for (int c = 0; c + 1 < cuts; ++c) {
    const int begin = s.cuts[size_t(c)], end = s.cuts[size_t(c + 1)];
    // The same vortices reach every column between two cuts, in ascending order.
    int acting = 0;
    // Both ends of a vortex's range are cuts, so it covers a span wholly or not at all.
    for (int i = 0; i < reaching; ++i)
      if (s.first[size_t(i)] <= begin && s.last[size_t(i)] >= end - 1) s.acting[size_t(acting++)] = s.reaching[size_t(i)];
    for (int x = begin; x < end; ++x) {
      // RenderTurbulence compares with these exact values to recognise a pixel that stays put.
      px[x] = float(x);
      py[x] = fy;
      if (acting == 0) continue;
      const float X = mDomain.X(x);
      float dxSum = 0.0f, dySum = 0.0f;
      bool moved = false;
      for (int i = 0; i < acting; ++i) {
        const Vortex& v = vortices[s.acting[size_t(i)]];
        const float dx = X - v.mX, dy = Y - v.mY;
        const float q = (dx * dx + dy * dy) * v.mFalloff;
        if (!(q < cutoff)) continue;
        // The twist fades with distance as a Gaussian: one radius from the centre q is about 0.5,
        // which leaves some 61 percent of the strength.
        const float theta = std::exp(-q) * v.mStrength;
        const float sine = std::sin(theta), cosine = std::cos(theta);
        // Adds how far this vortex alone would carry the pixel. Each turn starts from the
        // undisplaced X and Y, so vortices do not act on one another's results.
        dxSum += dx * cosine - dy * sine + v.mX - X;
        dySum += dx * sine + dy * cosine + v.mY - Y;
        moved = true;
      }
      if (!moved) continue;
      const float w = Weight(X, Y, chooser.At(x));
      // (X + w Dx) sx - W / 2, taken from the pixel itself so that no displacement is exact.
      px[x] = Mirrored(float(x) + w * dxSum * mDomain.scaleX, lastX);
      py[x] = Mirrored(fy + w * dySum * mDomain.scaleY, lastY);
    }
  }
}

// Reads only the block's top and bottom and writes whole rows, so the source must cover the
// destination's width and rows.
void SpotTurbulencePass::RenderTurbulence(ShortRect& block, int band) {
  const PixWorldAccessor sampler(*mSource);
  BandScratch& s = mScratch[size_t(band)];
  float* px = s.px.data();
  float* py = s.py.data();
  const int width = int(mDestination->GetWidth());
  for (int y = block.top; y < block.bottom; ++y) {
    if (Stopped(y)) return;
    SamplePositions(y, band, px, py);
    const Pix* in = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    const float fy = float(y);
    for (int x = 0; x < width; ++x) {
      if (px[x] == float(x) && py[x] == fy) out[x] = in[x];
      else if (mParams.mHighQuality) out[x] = sampler.Pixel(px[x], py[x]);
      else out[x] = sampler.PixelNearestNeighbor(px[x], py[x]);
    }
  }
}

void SpotTurbulencePass::RenderPreview(ShortRect& block, int band) {
  (void)band;
  const int32_t mode = mParams.mPreviewMode;
  if (mode != kPreviewViewGradient && mode != kPreviewMaskGradient) return;
  const int width = int(mDestination->GetWidth());
  for (int y = block.top; y < block.bottom; ++y) {
    if (Stopped(y)) return;
    const float Y = mDomain.Y(y);
    const Pix* in = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    for (int x = 0; x < width; ++x) {
      // Neither the inversion nor the chooser enters here, so the preview shows the spot itself.
      const float w = SpotWeightAt(mDomain.X(x), Y);
      out[x] = mode == kPreviewViewGradient ? GreyOf(w) : TowardRed(in[x], w);
    }
  }
}

}  // namespace SpotTurbulenceFilterNS
