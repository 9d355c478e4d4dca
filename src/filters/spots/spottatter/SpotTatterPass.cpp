/*
 * Renders blocks of rows by asking a TatterCut for each pixel's coverage and rim weight and
 * blending source and edge colour with them. The cut is set up once per block from the frame's
 * snapshot, which the pass holds by reference and which must therefore outlive it. Blending is
 * done in floating point or in integer steps, depending on the pixel type of the build.
 */
#include "filters/spots/spottatter/SpotTatterPass.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "filters/spots/spottatter/SpotTatterParams.h"
#include "filters/spots/spottatter/TatterCut.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "image/PixelTraits.h"
#include "platform/math/Saturate.h"

namespace SpotTatterFilterNS {

namespace {

// The host is asked about stopping on rows divisible by 16; a stop leaves the remaining rows of
// the block unwritten.
constexpr long kStopCheckRows = 16;
// Clamps before narrowing, because a plain cast would wrap: 300 becomes 255 in an 8-bit channel,
// not 44.
template <typename Channel>
Channel Saturated(int64_t v) {
  return Channel(std::clamp<int64_t>(v, 0, int64_t(std::numeric_limits<Channel>::max())));
}

// The edge colour at weight a over o = g × source, then the cut: alpha = source alpha ×
// coverage × alpha. Integer pixels follow their builds' fixed-point steps.
template <typename Pix>
Pix Blend(const Pix& source, const Pix& edge, float g, float rim, float coverage) {
  using Traits = PixelTraits<Pix>;
  using Channel = typename Traits::Channel;
  constexpr int64_t kWhite = Traits::kWhiteLevel;
  if constexpr (!Traits::kIsInteger) {
    const Pix o{{g * source.alpha, g * source.red, g * source.green, g * source.blue}};
    const float a = rim;
    Pix out;
    // Taking a == 0 first keeps the general branch from dividing by zero when o is fully
    // transparent as well.
    if (a == 0.0f) {
      out = o;
    } else if (a == 1.0f || o.alpha == 0.0f) {
      out = Pix{{a, edge.red, edge.green, edge.blue}};
    } else if (o.alpha == 1.0f) {
      out = Pix{{1.0f, (edge.red - o.red) * a + o.red, (edge.green - o.green) * a + o.green,
                 (edge.blue - o.blue) * a + o.blue}};
    } else {
      // The usual "over" for colours not multiplied by alpha. With a = 0.5 and o.alpha = 0.5, t is
      // 0.25 and oa 0.75, so the edge colour gets two thirds of the weight.
      const float t = (1.0f - a) * o.alpha, oa = a + t, r = 1.0f / oa;
      out = Pix{{oa, (t * o.red + edge.red * a) * r, (t * o.green + edge.green * a) * r,
                 (t * o.blue + edge.blue * a) * r}};
    }
    // Multiplying by the source alpha keeps the rim from appearing where the source is
    // transparent.
    out.alpha = source.alpha * (coverage * out.alpha);
    return out;
  } else {
    constexpr bool kEight = kWhite == 255;
    // g as a fixed-point factor with 16 fraction bits for 8-bit pixels and 15 for 16-bit ones: 0.5
    // gives 32768 or 16384, matching the shifts in scaled.
    const int64_t m = kEight ? TruncateToInt32(65536.0f * g) : (TruncateToInt32(65536.0f * g) >> 1);
    auto scaled = [m](Channel c) { return kEight ? (int64_t(c) * m) >> 16 : (int64_t(c) * m) >> 15; };
    const int64_t o[4] = {scaled(source.alpha), scaled(source.red), scaled(source.green), scaled(source.blue)};
    const int64_t e[4] = {0, edge.red, edge.green, edge.blue};
    const int64_t a = TruncateToInt32(rim * float(kWhite) + 0.5f);
    int64_t out[4];
    if (a == 0) {
      std::copy(o, o + 4, out);
    } else if (a == kWhite || o[0] == 0) {
      out[0] = a;
      std::copy(e + 1, e + 4, out + 1);
    } else if (o[0] == kWhite) {
      out[0] = kWhite;
      for (int c = 1; c < 4; ++c) out[c] = o[c] + (((e[c] - o[c]) * a) >> (kEight ? 8 : 15));
    } else if (kEight) {
      // Here a is at least 1, so oa cannot be zero. With a = 128 and o[0] = 128, t is 63, oa 191
      // and the reciprocal r 343, which saves a division per channel.
      const int64_t t = ((255 - a) * o[0]) >> 8, oa = t + a, r = 65536 / oa;
      out[0] = oa;
      for (int c = 1; c < 4; ++c) out[c] = ((o[c] * t + e[c] * a) * r) >> 16;
    } else {
      const int64_t t = ((32768 - a) * o[0]) >> 15, oa = t + a;
      out[0] = oa;
      for (int c = 1; c < 4; ++c) out[c] = (o[c] * t + e[c] * a) / oa;
    }
    const float sourceAlpha = kEight ? float(source.alpha) * 0.00392156886f : float(source.alpha) / 32768.0f;
    const int64_t alpha = TruncateToInt32(float(out[0]) * coverage * sourceAlpha + 0.5f);
    return Pix{{Saturated<Channel>(alpha), Saturated<Channel>(out[1]), Saturated<Channel>(out[2]),
                 Saturated<Channel>(out[3])}};
  }
}

}  // namespace

SpotTatterPass::SpotTatterPass(Host* host, const PixWorld& source, const PixWorld& destination,
                               const SpotTatterParams& params)
    : BaseGenericXYPass(&source, &destination, host), mParams(params) {}

void SpotTatterPass::RenderBlock(ShortRect& block, int32_t) {
  const ImageView s = ViewOf(mSource->GetImage()), d = ViewOf(mDestination->GetImage());
  if (!s.Holds(kBuildBitsPerPixel) || !d.Holds(kBuildBitsPerPixel)) return;
  // The block is cut to the rows and columns that both images have, so neither is accessed outside
  // its bounds.
  const long top = std::max<long>(block.top, 0);
  const long bottom = std::min({long(block.bottom), s.height, d.height});
  const long width = std::min(s.width, d.width);
  const TatterCut cut(mParams);
  const float fx = mParams.mInverseScaleX, fy = mParams.mInverseScaleY;
  for (long y = top; y < bottom; ++y) {
    if (y % kStopCheckRows == 0 && mHost != nullptr && mHost->ProgressReport(0, 0, true)) return;
    const Pix* in = s.PixelRow<const Pix>(y);
    Pix* out = d.PixelRow<Pix>(y);
    for (long x = 0; x < width; ++x) {
      float coverage, rim;
      // Multiplying by the inverse scale turns a pixel index into full-resolution coordinates;
      // with a factor of 2, column 10 is measured at 20.
      cut.At(float(x) * fx, float(y) * fy, &coverage, &rim);
      out[x] = Blend(in[x], mParams.mEdgeColor, mParams.mAddOriginal, rim, coverage);
    }
  }
}

}  // namespace SpotTatterFilterNS
