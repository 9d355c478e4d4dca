/*
 * Lights a straight band across the layer. The renderer's constructor turns key frame values into
 * the shared parameters, so it must run before Render, which either starts a pass over blocks of
 * rows or, without light, copies the source or clears the frame. For each row the pass lets the
 * optional row kernel light the leading pixels and finishes the rest with the pixel loop. There a
 * pixel's distance from the centre line gives a weight, the weight and the source alpha give a
 * light amount, and Receive merges that light into the pixel.
 */
#include "filters/light/lightsweep/KRVLightSweepRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/Host.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/channel/UprightRows.h"
#include "shell/FilterShell.h"

using namespace lightsweep;

namespace {

constexpr long kStopCheckRows = 16;
constexpr float kByteToUnit = 0.003921569f;
using Level = BuildTraits::Channel;
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr float kWhite = float(kBuildWhiteLevel);

// A pixel of the build from its channels, alpha first.
inline Pix MakePix(float a, float r, float g, float b) {
  // In the integer builds these casts drop fractions, so callers pass amounts that are already
  // rounded.
  Pix p;
  p.alpha = Level(a);
  p.red = Level(r);
  p.green = Level(g);
  p.blue = Level(b);
  return p;
}

// Both range checks rely on the items being numbered without gaps.
bool ValidProfile(int32_t profile) { return profile >= kConeLinear && profile <= kConeSharp; }
bool ValidReception(int32_t reception) { return reception >= kReceptionAdd && reception <= kReceptionCutout; }

// A colour byte in the build's channels: 16-bit white is 32768.
Level ChannelOfByte(uint8_t v) {
  if constexpr (!kInteger) {
    return float(v) * kByteToUnit;
  } else if constexpr (kBuildWhiteLevel == 255) {
    return v;
  } else {
    // Example: 128 gives 32896 >> 1 = 16448. 255 would give 32767 by the same formula, one short
    // of white, hence its own case.
    return Level(v == 255 ? 32768 : (uint32_t(v) * 257u) >> 1);
  }
}

// The integer builds' light amount: kept in 0 .. white (not a number gives 0), then rounded.
inline int64_t IntegerAmount(float amount) {
  const float kept = amount > 0.0f ? std::min(amount, kWhite) : 0.0f;
  return int64_t(kept + 0.5f);
}

// num / den rounded half up, for num >= 0 and den > 0, at most white.
inline Level RoundedQuotient(int64_t num, int64_t den) {
  // Adding half of den first does the rounding: 1000 / 255 becomes 1127 / 255 = 4.
  return Level(std::min<int64_t>((num + den / 2) / den, kBuildWhiteLevel));
}

// The lit pixel for a light amount l (the build's units) over a pixel with alpha > 0.
template <int32_t kReception>
inline Pix Receive(const Pix& s, float l, const Pix& light) {
  // Colours are not premultiplied, so each side is weighted by its alpha and the sum divided by
  // the result's alpha A. With l = a = 0.5 both receptions give A = 0.75. Add weights source and
  // light by 2/3 each, so the colour brightens; composite weights them 1/3 and 2/3, an ordinary
  // mix.
  if constexpr (!kInteger) {
    const float a = s.alpha;
    switch (kReception) {
      case kReceptionAdd: {
        if (l <= 0.0f) return s;
        if (a <= 0.0f) return MakePix(l, light.red, light.green, light.blue);
        const float A = l + a - l * a, inverse = 1.0f / A;
        return MakePix(A, (a * s.red + l * light.red) * inverse, (a * s.green + l * light.green) * inverse,
                       (a * s.blue + l * light.blue) * inverse);
      }
      case kReceptionComposite: {
        if (l == 0.0f) return s;
        if (l == 1.0f) return MakePix(l, light.red, light.green, light.blue);
        // Over an opaque pixel the result stays opaque, so a plain mix is enough and no division
        // is needed.
        if (a == 1.0f)
          return MakePix(a, s.red + (light.red - s.red) * l, s.green + (light.green - s.green) * l,
                     s.blue + (light.blue - s.blue) * l);
        const float c = (1.0f - l) * a;
        const float A = l + c, inverse = 1.0f / A;
        return MakePix(A, (c * s.red + l * light.red) * inverse, (c * s.green + l * light.green) * inverse,
                       (c * s.blue + l * light.blue) * inverse);
      }
      default: return MakePix(l, light.red, light.green, light.blue);
    }
  } else {
    // 64-bit arithmetic is needed: in a 16-bit build the sum of two products can reach 2 x 32768 x
    // 32768 = 2^31, beyond a 32-bit int.
    const int64_t L = IntegerAmount(l), a = s.alpha, white = kBuildWhiteLevel;
    const Pix cut = MakePix(float(L), light.red, light.green, light.blue);
    switch (kReception) {
      case kReceptionAdd: {
        if (L <= 0) return s;
        // 8-bit example: L = 100 and a = 200 give 300 - 20127 / 255 = 300 - 78 = 222. A source
        // channel of 100 under a light of 255 then becomes 45500 / 222, rounded to 205.
        const int64_t A = std::min(L + a - (L * a + white / 2) / white, white);
        return MakePix(Level(A), RoundedQuotient(a * s.red + L * light.red, A),
                   RoundedQuotient(a * s.green + L * light.green, A), RoundedQuotient(a * s.blue + L * light.blue, A));
      }
      case kReceptionComposite: {
        if (L == 0) return s;
        if (L == white) return cut;
        if (a == white)
          return MakePix(s.alpha, RoundedQuotient(s.red * (white - L) + light.red * L, white),
                     RoundedQuotient(s.green * (white - L) + light.green * L, white),
                     RoundedQuotient(s.blue * (white - L) + light.blue * L, white));
        // c is the part of the source's alpha that the light leaves visible. L is above 0 here, so
        // the divisor A is too.
        const int64_t c = ((white - L) * a + white / 2) / white;
        const int64_t A = L + c;
        return MakePix(Level(A), RoundedQuotient(c * s.red + L * light.red, A),
                   RoundedQuotient(c * s.green + L * light.green, A), RoundedQuotient(c * s.blue + L * light.blue, A));
      }
      default: return cut;
    }
  }
}

}  // namespace

KRVLightSweepParams::KRVLightSweepParams(FilterShell& filter, const PixWorld& dest)
    : KRVLightSweepParams(filter.GetHost(), dest) {}

KRVLightSweepParams::KRVLightSweepParams(Host* host, const PixWorld& dest) : BaseGenericXYParams(host, &dest) {
  mLightColor.alpha = Level(kBuildWhiteLevel);
}

KRVLightSweepParams::~KRVLightSweepParams() = default;

KRVLightSweepRenderer::KRVLightSweepRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                             const PixWorld& dest, KRVLightSweepParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  // A destination without pixels counts as 0 by 0, which puts the centre at the origin. Otherwise
  // the centre values are fractions of its size: 0.5 of a width of 1920 is 960.
  const bool hasImage = dest.GetBaseAddress() != nullptr;
  const float w = hasImage ? float(dest.GetWidth()) : 0.0f, h = hasImage ? float(dest.GetHeight()) : 0.0f;
  params.mCenterX = keyFrame.GetParamValue(kLightCenterXID).Float() * w;
  params.mCenterY = keyFrame.GetParamValue(kLightCenterYID).Float() * h;
  const float angle = keyFrame.GetParamValue(kLightAngleID).Float();
  const float width = keyFrame.GetParamValue(kConeWidthID).Float();
  const float sweep = keyFrame.GetParamValue(kSweepIntensityID).Float();
  const float edge = keyFrame.GetParamValue(kEdgeIntensityID).Float();
  params.mConeProfile = keyFrame.GetParamValue(kLightConeID).Int();
  params.mReception = keyFrame.GetParamValue(kLightReceptionID).Int();
  const Pix32 colour = keyFrame.GetParamValue(kLightColorID).Colour();
  params.mLightColor = MakePix(ChannelOfByte(colour.alpha), ChannelOfByte(colour.red), ChannelOfByte(colour.green),
                           ChannelOfByte(colour.blue));

  const float dX = params.mDownsampleX;
  // At angle 0 this is -90 degrees: the normal is about (-1, 0) and the edge step about (0, 2 dX),
  // so the band runs vertically. The step is perpendicular to the normal at every angle, which
  // keeps the edge sample at the same distance across the band.
  const float a = -(angle + 90.0f) * float(M_PI / 180.0);
  const double cosA = double(std::cos(a)), sinA = double(std::sin(a));
  params.mNormalX = sinA;
  params.mNormalY = cosA;
  params.mEdgeStepX = cosA * 2.0 * double(dX);
  params.mEdgeStepY = -sinA * 2.0 * double(dX);
  params.mHalfWidth = width * 2.0f * dX;
  // A zero width makes this infinite; Render starts the pass only when mHalfWidth is above 0, so
  // the value is not used then.
  params.mInverseHalfWidth = 1.0f / params.mHalfWidth;
  params.mSweepIntensity = sweep / 100.0f;
  // An edge setting of 50 already gives factor 1 and 100 gives 2, whereas the sweep reaches 1 at
  // 100.
  params.mEdgeIntensity = edge * 0.02f;
}

KRVLightSweepRenderer::~KRVLightSweepRenderer() = default;

void KRVLightSweepRenderer::Render() {
  const KRVLightSweepParams& p = mParams;
  // A damaged project's popup value leaves the output as the shell cleared it.
  if (!ValidProfile(p.mConeProfile) || !ValidReception(p.mReception)) return;
  // Either intensity alone is enough to run the pass, but the band must have some width; otherwise
  // the frame is finished by one of the two branches below.
  if ((p.mSweepIntensity > 0.0f || p.mEdgeIntensity > 0.0f) && p.mHalfWidth > 0.0f) {
    Host* host = GetHost();
    GenericXYProcess process(host, &mSource, &mDest, false, 0);
    KRVLightSweepPass pass(host, &mSource, &mDest, &mParams);
    // The pass starts with a null kernel, so without this line every pixel would go through the
    // pixel loop.
    pass.mRowKernel = mRowKernel;
    process.Process(pass, kModeRowBlocks);
  } else if (p.mReception == kReceptionCutout) {
    const long w = mDest.GetWidth(), h = mDest.GetHeight();
    mDest.Fill(ShortRect{0, 0, int16_t(h), int16_t(w)}, Pix::Transparent);
  } else {
    mSource.CopyTo(mDest);
  }
}

KRVLightSweepPass::~KRVLightSweepPass() = default;

template <int32_t kProfile, int32_t kReception>
inline void KRVLightSweepPass::LightPixel(const Place& at, const Pix* source, Pix* dest,
                                          const PixWorldAccessor& accessor) const {
  const KRVLightSweepParams& p = *mParams;
  const Pix s = *source;
  // Fully transparent pixels are copied as they are, which also guarantees Receive an alpha above
  // 0.
  if (s.alpha == 0) {
    *dest = s;
    return;
  }
  const float d = std::fabs(float(at.acrossColumn + at.acrossRow));
  // Outside the band the layer shows unchanged; the cut-out clears only the alpha and keeps the
  // colour channels. Leaving here also keeps t above 0.
  if (d >= p.mHalfWidth) {
    *dest = s;
    if constexpr (kReception == kReceptionCutout) dest->alpha = 0;
    return;
  }
  const float t = 1.0f - d * p.mInverseHalfWidth;
  float w;
  if constexpr (kProfile == kConeLinear) {
    w = t;
  } else if constexpr (kProfile == kConeSmooth) {
    w = t * t * (3.0f - 2.0f * t);
  } else {
    w = t * t;
  }
  const float a = float(s.alpha);
  float e = 0.0f;
  // The sample is skipped when there is no edge light. Only a rise counts: an opaque pixel whose
  // sample is transparent gives 1, while equal or falling alpha gives 0. The weight w makes the
  // edge light fade with the band.
  if (p.mEdgeIntensity > 0.0f) {
    // Only the bilinear sample's alpha is used; the position is inside the frame.
    const float rise = (a - float(accessor.PixelAlphaOnly(Fixed24Point{at.edgeY, at.edgeX}))) / kWhite;
    e = w * p.mEdgeIntensity * std::max(0.0f, rise);
  }
  // Multiplying by the alpha puts l in the build's own units: in 8 bits, a weight of 0.75 at full
  // sweep over alpha 200 gives 150.
  float l = (w * p.mSweepIntensity + e) * a;
  // Integer builds limit the amount in IntegerAmount for every profile. In float builds the linear
  // and smooth amounts go on to Receive unclamped.
  if constexpr (kProfile == kConeSharp && !kInteger) l = std::clamp(l, 0.0f, 1.0f);
  *dest = Receive<kReception>(s, l, p.mLightColor);
}

KRVLightSweepPass::Place KRVLightSweepPass::PlaceOf(int x, int y, const PixWorldAccessor& accessor) const {
  const KRVLightSweepParams& p = *mParams;
  return {SweepColumns::AcrossOfColumn(p, x), SweepColumns::AcrossOfRow(p, y),
          SweepColumns::EdgeColumn(p, accessor.Width(), x), SweepColumns::EdgeRow(p, accessor.Height(), y)};
}

// This and the two methods below light a single pixel on its own: the place is computed afresh and
// the reception chosen on each call, work that the row path does once per row or takes from the
// column table.
void KRVLightSweepPass::LightSwTriang(int x, int y, const Pix* source, Pix* dest,
                                      const PixWorldAccessor& accessor) const {
  LightPixelReceived<kConeLinear>(PlaceOf(x, y, accessor), source, dest, accessor);
}

void KRVLightSweepPass::LightSwSmooth(int x, int y, const Pix* source, Pix* dest,
                                      const PixWorldAccessor& accessor) const {
  LightPixelReceived<kConeSmooth>(PlaceOf(x, y, accessor), source, dest, accessor);
}

void KRVLightSweepPass::LightSwSharp(int x, int y, const Pix* source, Pix* dest,
                                     const PixWorldAccessor& accessor) const {
  LightPixelReceived<kConeSharp>(PlaceOf(x, y, accessor), source, dest, accessor);
}

// Turns the run-time reception into a template argument; a value outside the items leaves the
// pixel unwritten.
template <int32_t kProfile>
void KRVLightSweepPass::LightPixelReceived(const Place& at, const Pix* source, Pix* dest,
                                           const PixWorldAccessor& accessor) const {
  switch (mParams->mReception) {
    case kReceptionAdd: LightPixel<kProfile, kReceptionAdd>(at, source, dest, accessor); break;
    case kReceptionComposite: LightPixel<kProfile, kReceptionComposite>(at, source, dest, accessor); break;
    case kReceptionCutout: LightPixel<kProfile, kReceptionCutout>(at, source, dest, accessor); break;
    default: break;
  }
}

// The distance across the band is a column part plus a row part, so the row part and the edge
// sample's row are computed once here and the column parts read from the table. If begin equals
// the width, nothing is left to do.
template <int32_t kProfile, int32_t kReception>
void KRVLightSweepPass::LightRow(const SweepRow& row, long begin, const Pix* source,
                                 const PixWorldAccessor& accessor) const {
  const double acrossRow = SweepColumns::AcrossOfRow(*mParams, row.y);
  const int32_t edgeRow = SweepColumns::EdgeRow(*mParams, accessor.Height(), row.y);
  for (long x = begin; x < row.width; ++x) {
    const Place at{row.columns->across[size_t(x)], acrossRow, row.columns->edge[size_t(x)], edgeRow};
    LightPixel<kProfile, kReception>(at, source + x, row.dest + x, accessor);
  }
}

template <int32_t kProfile>
void KRVLightSweepPass::LightRowReceived(const SweepRow& row, long begin, const Pix* source,
                                         const PixWorldAccessor& accessor) const {
  switch (mParams->mReception) {
    case kReceptionAdd: LightRow<kProfile, kReceptionAdd>(row, begin, source, accessor); break;
    case kReceptionComposite: LightRow<kProfile, kReceptionComposite>(row, begin, source, accessor); break;
    case kReceptionCutout: LightRow<kProfile, kReceptionCutout>(row, begin, source, accessor); break;
    default: break;
  }
}

// Only the block's top and bottom are used: every row is lit over its full width, so blocks must
// not share rows.
void KRVLightSweepPass::RenderBlock(ShortRect& block, int32_t) {
  const ImageView in = UprightPixels(*mSource);
  const ImageView out = UprightPixels(*mDestination);
  // The same x and y index both images, so a source smaller than the destination would be read
  // past its end; such a block is left unwritten.
  if (!in.HasPixels() || !out.HasPixels() || in.width < out.width || in.height < out.height) return;
  const PixWorldAccessor accessor(*mSource);
  const long top = std::max<long>(block.top, 0), bottom = std::min<long>(block.bottom, out.height);
  const long width = out.width;
  // Besides the size threshold, both the base and the row stride must be multiples of 16, so that
  // every row starts on a 16-byte boundary and not just the first.
  const bool bypassCache = out.width * out.height * long(sizeof(Pix)) > kSweepBypassCacheBytes &&
                           reinterpret_cast<uintptr_t>(out.base) % 16 == 0 && out.rowBytes % 16 == 0;
  // Built once per block and only read by its rows, which hold a pointer to it.
  const SweepColumns columns(*mParams, in.width, width);
  for (long y = top; y < bottom; ++y) {
    // Asked only on rows whose number is a multiple of 16, to keep the cost low. A true answer
    // abandons the block and leaves its remaining rows unwritten.
    if (mHost != nullptr && y % kStopCheckRows == 0 && mHost->ProgressReport(0, 0, true)) return;
    const Pix* source = in.PixelRow<const Pix>(y);
    const SweepRow row{mParams, &in, &columns, y, width, out.PixelRow<Pix>(y), bypassCache};
    // The kernel returns how many leading pixels it has lit. If it returns 1000 for a row of 1003,
    // the loop below lights pixels 1000 to 1002; without a kernel it starts at 0.
    const long lit = mRowKernel != nullptr ? mRowKernel(row) : 0;
    switch (mParams->mConeProfile) {
      case kConeLinear: LightRowReceived<kConeLinear>(row, lit, source, accessor); break;
      case kConeSmooth: LightRowReceived<kConeSmooth>(row, lit, source, accessor); break;
      case kConeSharp: LightRowReceived<kConeSharp>(row, lit, source, accessor); break;
      default: return;
    }
  }
}
