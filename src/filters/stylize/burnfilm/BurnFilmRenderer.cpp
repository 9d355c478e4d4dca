/*
 * Burns holes into the picture by first building a float map of burn levels and then turning each
 * level into alpha and, optionally, darkened colour. The constructor converts the controls into
 * radii, strengths and slopes; Render copies the source if nothing burns, else fills the map and
 * processes the rows. The map must be complete before the first row, since RenderLine only reads
 * it. Hole sizes are kept in full-resolution units and positions in output pixels, with the scale
 * factors converting between them.
 */
#include "filters/stylize/burnfilm/BurnFilmRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/stylize/burnfilm/BurnFilmParams.h"
#include "image/BuildPixel.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "params/ValidCount.h"
#include "pixelops/channel/UprightRows.h"
#include "platform/math/Saturate.h"

namespace BurnFilmFilterNS {

namespace {

using Channel = BuildTraits::Channel;

// A scatter position's 15-bit draw as a fraction of the frame.
constexpr float kDrawUnit = 1.0f / 32768.0f;

// A channel scaled by a factor in [0, 1]; the integer builds truncate the product.
Channel Scaled(Channel c, float factor) {
  if constexpr (BuildTraits::kIsInteger) {
    return Channel(float(c) * factor);
  } else {
    return c * factor;
  }
}

}  // namespace

BurnFilmRenderer::BurnFilmRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                   const PixWorld& destination, ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &destination, chooserMap) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  mBurn = value(kBurnAmountID) / 50.0f;
  // Leaving here skips the map's allocation, so Render has to test mPlainCopy before it touches
  // the map.
  if (!(mBurn > 0.0f)) {  // NaN burns nothing either
    mPlainCopy = true;
    return;
  }
  const float w = float(mDstWidth), h = float(mDstHeight);
  mCenterX = w * value(kCenterID);
  mCenterY = h * value(kCenterID + 1);
  mHoleCount = ValidCount(keyFrame, kHoleCountID);
  mBlacken = keyFrame.GetParamValue(kBlackenEdgesID).Int() != 0;
  mSeed = uint32_t(TruncateToInt32(double(value(kSeedID)) + 1.0));
  mFullWidth = w * mInverseScaleX;
  mFullHeight = h * mInverseScaleY;
  // The full-resolution diagonal times the burn: a 640 x 480 frame has a diagonal of 800, so a
  // "Burn Amount" of 25 gives 400.
  mMainRadius = std::sqrt(mFullWidth * mFullWidth + mFullHeight * mFullHeight) * mBurn;
  // Includes the draw unit, so AddHole's caller can multiply by a raw 15-bit draw.
  mScatterRadius = mMainRadius * 0.2f * kDrawUnit;
  // 98304 is 3 x 32768: at a "Hole Strength " of 100 the largest draw adds about a third of the
  // burn already found at the hole's position.
  mScatterStrength = float(double(value(kHoleStrengthID)) * 0.01 / 98304.0);
  mMainScale = float(double(value(kInitialScaleID)) * 0.01);
  // An "Alpha Slope " of 100 gives about 6; the 0.001 keeps a zero from dividing by zero.
  mAlphaSlope = float(600.0 / (double(value(kAlphaSlopeID)) + 0.001));
  mBurnMap = std::make_unique<Float32Map>(GetHost(), int(mDstHeight), int(mDstWidth), 0, 0, false, false);
}

BurnFilmRenderer::~BurnFilmRenderer() = default;

void BurnFilmRenderer::Render() {
  if (mPlainCopy) {
    mSource->CopyTo(*mDestination);
    return;
  }
  if (mDstWidth <= 0 || mDstHeight <= 0 || mSrcFirstRow == nullptr) return;
  MakeBurnMap();
  KRVRenderProcess process(GetHost(), this, false);
  process.Process();
}

void BurnFilmRenderer::MakeBurnMap() {
  float base = 0.0f;
  if (mBurn > 1.0f) {
    // The base stays 0 up to a "Burn Amount" of 50, then eases up: 75 gives d = 0.5 and a base of
    // 0.5, and 100 gives 1. Above 75 even pixels outside the holes pass RenderLine's threshold.
    const double d = double(mBurn) - 1.0;
    base = d >= 1.0 ? 1.0f : float(d * d * (3.0 - 2.0 * d));
  }
  mBurnMap->Set(base);
  const float centre[2] = {mCenterY, mCenterX};
  AddHole(centre, 1.0f, float(double(mMainRadius) * double(mMainScale)));

  BurnRandom random(mSeed);
  for (int32_t i = 1; i < mHoleCount; ++i) {
    // All four draws are taken before any hole can be skipped. Otherwise a skipped hole would
    // shift the sequence, and later holes would jump as the burn is animated.
    const uint32_t r1 = random.Next(), r2 = random.Next(), r3 = random.Next(), r4 = random.Next();
    const float x = float(r1) * mFullWidth * mScaleX * kDrawUnit;
    const float y = float(r2) * mFullHeight * mScaleY * kDrawUnit;
    const int32_t column = TruncateToInt32(x), row = TruncateToInt32(y);
    // Must come before the map is read, since the position is used directly as an index.
    if (column < 0 || column >= mDstWidth || row < 0 || row >= mDstHeight) continue;
    // The level includes holes added earlier in this loop, so the order of the scatter affects the
    // result.
    const float o = mBurnMap->At(row, column);
    // A level of 2 or more would make the radius factor 2 - o zero or negative. At 0.5 the factor
    // is 1.5, so barely burnt places get wider but weaker holes.
    if (!(o > 0.0f && o < 2.0f)) continue;
    const float at[2] = {y, x};
    AddHole(at, float(r3) * o * mScatterStrength,
            float((2.0 - double(o)) * double(mScatterRadius) * double(r4)));
  }
}

// Adds strength times (1 - d2 / r2) squared, which falls smoothly to 0 at the rim; halfway out,
// 0.75 squared leaves about 0.56 of the strength. A radius below 1 is treated as 1.
void BurnFilmRenderer::AddHole(const float position[2], float strength, float radius) {
  float r2 = 1.0f, inverseR2 = 1.0f;
  int32_t reach = 2;
  if (radius >= 1.0f) {
    r2 = radius * radius;
    inverseR2 = 1.0f / r2;
    reach = TruncateToInt32(double(radius) + 1.0);
  } else if (!(radius < 1.0f)) {
    return;  // NaN
  }
  const float py = position[0], px = position[1];
  const int32_t hx = TruncateToInt32(double(reach) * double(mScaleX));
  const int32_t hy = TruncateToInt32(double(reach) * double(mScaleY));
  // The upper bounds are exclusive and may equal the map's size. A hole wholly outside clamps to
  // an empty range and adds nothing.
  auto bound = [](double v, int32_t limit) { return std::clamp(TruncateToInt32(v), 0, limit); };
  const int32_t x0 = bound(double(px) - hx, mDstWidth), x1 = bound(double(px) + hx, mDstWidth);
  const int32_t y0 = bound(double(py) - hy, mDstHeight), y1 = bound(double(py) + hy, mDstHeight);
  const float ux = mInverseScaleX, uy = mInverseScaleY;
  for (int32_t y = y0; y < y1; ++y) {
    float* row = mBurnMap->Row(y);
    // Distances go back to full-resolution units, so a hole stays round there even when the two
    // scales differ.
    const float dy = (py - float(y)) * uy;
    for (int32_t x = x0; x < x1; ++x) {
      const float dx = (px - float(x)) * ux;
      const float d2 = dx * dx + dy * dy;
      if (d2 < r2) {
        const float t = 1.0f - d2 * inverseR2;
        row[x] += t * strength * t;
      }
    }
  }
}

void BurnFilmRenderer::RenderLine(uint32_t line) {
  const ImageView in = UprightPixels(*mSource), out = UprightPixels(*mDestination);
  if (!in.HasPixels() || !out.HasPixels() || long(line) >= in.height || long(line) >= out.height ||
      long(line) >= mBurnMap->Rows())
    return;
  const Pix* src = in.PixelRow<Pix>(long(line));
  Pix* dst = out.PixelRow<Pix>(long(line));
  const float* burn = mBurnMap->Row(int(line));
  // The narrowest of the three images sets the width, so no row is read or written past its end.
  const long columns = std::min({in.width, out.width, long(mBurnMap->Columns())});
  const float slope = mAlphaSlope;
  for (long x = 0; x < columns; ++x) {
    Pix p = src[x];
    // Levels up to 0.5 leave the pixel as it was, and from 1.5 it is fully transparent.
    const float v = burn[x] - 0.5f;
    if (v >= 1.0f) {
      p.alpha = Channel(0);
    } else if (v > 0.0f) {
      const float u = 1.0f - v;
      // Alpha falls later than colour when the slope is above 1. With a slope of 6 and v = 0.9, u
      // is 0.1: alpha keeps about 0.65 of its value but colour only 0.028, which leaves a dark rim
      // around the hole.
      p.alpha = Scaled(p.alpha, Smoothstep(u * slope));
      if (mBlacken) {
        const float s = Smoothstep(u);
        p.red = Scaled(p.red, s);
        p.green = Scaled(p.green, s);
        p.blue = Scaled(p.blue, s);
      }
    }
    dst[x] = p;
  }
}

}  // namespace BurnFilmFilterNS
