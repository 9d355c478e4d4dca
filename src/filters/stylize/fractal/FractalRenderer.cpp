/*
 * Computes the whole setup in the constructor and then colours the picture line by line. The
 * constructor turns the parameters into a colour table, the plane's edges and steps, and the
 * EscapeSetup the rows iterate with. Render starts a KRVRenderProcess on this object, whose
 * RenderLine gets step counts from EscapeRow in chunks and sends each result through Colour.
 * RenderLine writes nothing but its own row of the destination.
 */
#include "filters/stylize/fractal/FractalRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/stylize/fractal/FractalPalettes.h"
#include "filters/stylize/fractal/FractalParams.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "params/ValidCount.h"
#include "resample/area/AreaResample.h"

namespace FractalFilterNS {

namespace {

using Channel = BuildTraits::Channel;
// The steps a "Detail" can ask for, and the palette rotations of "Rotate Palette".
constexpr float kLargestDetail = 32767.0f;
constexpr float kLargestRotation = 32767.0f;

// v inside [0, limit], a value that is not a number at 0.
float Limited(float v, float limit) { return v >= 0.0f ? std::min(v, limit) : 0.0f; }

constexpr Pix kOpaqueBlack = Pix{{Channel(kBuildWhiteLevel), 0, 0, 0}};

// A palette level (0 to 255) in the build's units.
Channel PaletteLevel(int32_t level) {
#if defined(KRV_BUILD_FLOAT)
  return float(level) * 0.003921569f;
#elif defined(KRV_BUILD_8BIT)
  return Channel(level);
#else
  // 255 × 128.50197 lands just above 32768 and is cut to that white level; level 1 gives 128.
  return Channel(std::min<int32_t>(int32_t(float(level) * 128.50197f), 32768));
#endif
}

}  // namespace

FractalRenderer::FractalRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                 const PixWorld& destination, ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &destination, chooserMap) {
  std::fill(std::begin(mSampleLUT), std::end(mSampleLUT), kOpaqueBlack);
  std::fill(std::begin(mPaletteLUT), std::end(mPaletteLUT), kOpaqueBlack);
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id); };

  mFractalType = value(kTypeID).Int();
  const float aspect = value(kAspectRatioID).Float();
  // An aspect of 2 halves the span of the plane across the frame, which draws the shape twice as
  // wide.
  const float r = 1.0f / aspect;
  const int32_t soften = value(kSoftenColorsID).Int();
  mSoftenColors = soften != kSoftenOff;
  mSmoothBorders = soften == kRotationAndBorders;

  float kr = value(kSeedAID).Float(), ki = value(kSeedBID).Float();
  switch (mFractalType) {
    case kJulia: kr += 0.3f, ki += 0.6f; break;
    case kJulia4: kr += 0.6f, ki += 0.55f; break;
    case kBarnsleyJ1: kr += 0.6f, ki += 1.1f; break;
    case kLambda: kr += 0.85f, ki += 0.6f; break;
    default: break;
  }

  const float w = float(mDstWidth), h = float(mDstHeight);
  const float rx = mInverseScaleX, ry = mInverseScaleY;
  const float cx = value(kCenterID).Float() * w * rx;
  const float cy = value(kCenterID + 1).Float() * h * ry;

  mDetail = ValidCount(keyFrame, kDetailID, {0, int32_t(kLargestDetail)});

  const float rotation = Limited(value(kRotatePaletteID).Float(), kLargestRotation);
  const int32_t whole = int32_t(rotation);
  // A rotation of 10.25 splits into 10 entries, applied when the table is built, and 0.25, which
  // only Colour uses and only when the colours are softened.
  mRotateFraction = std::fmod(rotation, 1.0f);

  const int32_t palette = value(kColorPaletteID).Int();
  if (palette >= 0 && palette < kBuiltInPaletteCount) {
    const std::span<const int32_t> table = BuiltInPalette(palette);
    const int32_t count = table[0];
    mPaletteCount = uint32_t(std::min(count, kTableSize));
    // Entries from mDetail on keep the opaque black set above: Wild with a detail of 50 fills 0 to
    // 49, yet the cycle length stays 130.
    for (int32_t i = 0; i < int32_t(mPaletteCount) && i < mDetail; ++i) {
      const size_t at = size_t(1 + 3 * ((i + whole) % count));
      mPaletteLUT[i] =
          Pix{{Channel(kBuildWhiteLevel), PaletteLevel(table[at]), PaletteLevel(table[at + 1]), PaletteLevel(table[at + 2])}};
    }
  } else if (palette >= kLoopAB && palette <= kLoopBAB) {
    ParamToPixelPoint(kSampleAID, &mSampleA[0], &mSampleA[1], false);
    ParamToPixelPoint(kSampleBID, &mSampleB[0], &mSampleB[1], false);
    mLoopMode = palette - kLoopAB;
    MakeLUT();
    mPaletteCount = 256;
    // Here sample 0 lands on entry `whole`, while a built-in table puts colour `whole` on entry 0.
    // The 257th sample is not used.
    for (int32_t i = 0; i < 256; ++i) mPaletteLUT[(i + whole) % 256] = mSampleLUT[i];
  }

  // The plane: at zoom 0 the shorter side of the frame in full-resolution square pixels spans
  // 3 units, each +100 % halves that about the middle of the frame.
  const float zoom = std::exp2(value(kZoomID).Float() / 100.0f);
  const float fullW = w * rx, fullH = h * ry;
  // The plane's origin moves away from the middle as the zoom grows: a width of 1000 pixels, a
  // centre at 750 and zoom 2 give 250 × 1 + 750 = 1000, twice the offset from the middle at zoom
  // 1.
  const float ocx = (cx - 0.5f * fullW) * (zoom - 1.0f) + cx;
  const float ocy = (cy - 0.5f * fullH) * (zoom - 1.0f) + cy;
  // Units per full-resolution pixel: 1920 × 1080 at zoom 1 gives 3 / 1080, so the width spans 5.33
  // units.
  const float m = fullW >= fullH ? 3.0f / (zoom * fullH) : 3.0f / (zoom * fullW);
  mPlaneLeft = -(r * ocx * m);
  mPlaneTop = -(ocy * m);
  mPlaneRight = (fullW - ocx) * r * m;
  mPlaneBottom = (fullH - ocy) * m;
  mSeed[0] = kr;
  mSeed[1] = ki;
  mStepX = rx * ((mPlaneRight - mPlaneLeft) / (w * rx));
  mStepY = ry * ((mPlaneBottom - mPlaneTop) / (h * ry));

  // The rows iterate with this copy, so changing the plane members later would not reach them.
  mEscape.type = mFractalType;
  mEscape.detail = mDetail;
  mEscape.left = mPlaneLeft;
  mEscape.top = mPlaneTop;
  mEscape.stepX = mStepX;
  mEscape.stepY = mStepY;
  mEscape.seedReal = kr;
  mEscape.seedImaginary = ki;
}

FractalRenderer::~FractalRenderer() = default;

void FractalRenderer::MakeLUT() {
  float dx = (mSampleB[0] - mSampleA[0]) / 257.0f, dy = (mSampleB[1] - mSampleA[1]) / 257.0f;
  // Taken before the steps double, so the radius is two sample spacings in the one-way loops and
  // one in the there-and-back loops.
  const float radius = 2.0f * std::sqrt(dx * dx + dy * dy);
  const bool triangle = mLoopMode == 2 || mLoopMode == 3;
  const bool reversed = mLoopMode == 1 || mLoopMode == 3;
  float period = 257.0f;
  if (triangle) {
    dx *= 2.0f;
    dy *= 2.0f;
    period = 128.5f;
  }
  for (int i = 0; i < kTableSize; ++i) {
    float n = std::floor(float(i) / period);
    float u = float(i) - n * period;
    if (u < 0.0f) {
      u += period;
      n -= 1.0f;
    }
    // With A at 100 and B at 357 the doubled step is 2: entry 128 reads 100 + 256 = 356, entry 129
    // has u = 0.5, turned to 128, and reads 356 again on the way back.
    if (triangle && int32_t(n) % 2 != 0) u = period - u;
    if (reversed) u = period - u;
    const float x = mSampleA[0] + dx * u, y = mSampleA[1] + dy * u;
    Pix& entry = mSampleLUT[i];
    if (mHighQuality && mResampler != nullptr) {
      mResampler->ResamplePix(x + 0.5f, y + 0.5f, radius, radius, entry);
    } else if (x >= 0.0f && x < float(mSrcWidth) && y >= 0.0f && y < float(mSrcHeight)) {
      entry = mSource->Line(int(y)).pixels[int(x)];
    } else {
      entry = Pix::Transparent;
    }
  }
}

void FractalRenderer::Render() {
  if (mDstWidth <= 0 || mDstHeight <= 0) return;
  KRVRenderProcess process(GetHost(), this, false);
  process.Process();
}

Pix FractalRenderer::Blend(const Pix& l0, const Pix& l1, float t) {
#if defined(KRV_BUILD_FLOAT)
  auto mix = [t](float a, float b) { return b + (a - b) * t; };
#else
  // The weight in whole 256ths (8-bit) or 32768ths (16-bit).
  constexpr int shift = BuildTraits::kWhiteLevel == 255 ? 8 : 15;
  // A t of 0.25 is 64 in 8-bit: 200 over 100 gives 100 + (100 × 64 >> 8) = 125. In 16-bit the
  // largest product, 2^30, still fits int32_t.
  const int32_t weight = int32_t(std::lround(t * float(1 << shift)));
  auto mix = [weight](Channel a, Channel b) {
    return Channel(int32_t(b) + ((int32_t(a) - int32_t(b)) * weight >> shift));
  };
#endif
  return Pix{{mix(l0.alpha, l1.alpha), mix(l0.red, l1.red), mix(l0.green, l1.green), mix(l0.blue, l1.blue)}};
}

Pix FractalRenderer::Colour(const Escape& e) const {
  const uint32_t count = mPaletteCount;
  // The divisor is not 0: the member starts at 1, and the constructor's palettes set 130 or more.
  uint32_t j = uint32_t(e.n) % count;
  if (!mSoftenColors) return mPaletteLUT[j];
  float f = 0.0f;
  if (mSmoothBorders && e.q >= 4.0f) {
    // An escaping step past the float range leaves q infinite: the formula's limit is 1.
    f = std::isinf(e.q) ? 1.0f : float((double(e.q) - 4.0) / double(e.q - e.qPrevious));
  }
  // t is the share of entry j. An f of 0.25 with a rotation fraction of 0.5 gives −0.25, so j
  // moves up one and t becomes 0.75.
  float t = f - mRotateFraction;
  if (t < 0.0f) {
    j = (j + 1) % count;
    t += 1.0f;
  }
  return Blend(mPaletteLUT[j], mPaletteLUT[(j + 1) % count], t);
}

void FractalRenderer::RenderLine(uint32_t line) {
  if (mFractalType < 0 || mFractalType >= kTypeCount) return;
  Pix* out = mDestination->Line(int(line)).pixels;
  Escape results[kEscapeChunk];
  for (int32_t x0 = 0; x0 < mDstWidth; x0 += kEscapeChunk) {
    const int32_t count = std::min(kEscapeChunk, mDstWidth - x0);
    EscapeRow(mKernel, mEscape, int32_t(line), x0, count, results);
    for (int32_t i = 0; i < count; ++i) out[x0 + i] = Colour(results[i]);
  }
}

}  // namespace FractalFilterNS
