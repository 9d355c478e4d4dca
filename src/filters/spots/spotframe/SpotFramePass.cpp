#include "filters/spots/spotframe/SpotFramePass.h"

#include <algorithm>
#include <cmath>

#include "filters/spots/spotframe/SpotFrameMitre.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixelTraits.h"
#include "platform/math/Saturate.h"
#include "ui/spot/SpotShape.h"

namespace SpotFrameFilterNS {

namespace {

constexpr int kStopCheckRows = 16;
// Keeps the divisions by a vanishing alpha finite: 2^-23.
constexpr float kTiny = 1.1920929e-7f;
// Within this distance of the split the Double style's shading flattens.
constexpr float kFlatReach = 2.0f;
// At and above this opacity the frame is drawn fully.
constexpr float kOpaqueEnough = 0.995f;

// What every pixel of a band shares.
struct Frame {
  float cosine, sine;  // of the light's direction
  float light[3];      // intensity x light colour
  float frame[3];      // the frame colour
  float inner;         // the band's inner edge, 3 - w
  float split;         // w x bevel + 3 - w
  float opacity;
  bool doubled;
  bool keyInside, keyOutside, keyFrame;
  bool clampLit;  // the integer builds limit the lit colour to full scale
};

// A colour and alpha as fractions of full scale.
struct Shade {
  float alpha;
  float colour[3];
};

template <typename P>
Shade Fractions(const P& p) {
  constexpr float kInverse = 1.0f / float(PixelTraits<P>::kWhiteLevel);
  return Shade{float(p.alpha) * kInverse, {float(p.red) * kInverse, float(p.green) * kInverse, float(p.blue) * kInverse}};
}

template <typename P>
P Written(const Shade& s) {
  using Traits = PixelTraits<P>;
  using Channel = typename Traits::Channel;
  if constexpr (!Traits::kIsInteger) {
    return P{{s.alpha, s.colour[0], s.colour[1], s.colour[2]}};
  } else {
    constexpr float kFull = float(Traits::kWhiteLevel);
    auto level = [](float v) {
      return Channel(std::clamp<int32_t>(TruncateToInt32(v * kFull + 0.5f), 0, int32_t(Traits::kWhiteLevel)));
    };
    return P{{level(s.alpha), level(s.colour[0]), level(s.colour[1]), level(s.colour[2])}};
  }
}

// One pixel of the band at distance h with outward direction (nx, ny), already mitred.
Shade Framed(const Frame& f, const Shade& source, float h, float nx, float ny) {
  if (f.doubled) {
    const float fromSplit = h - f.split;
    if (h <= f.split) nx = -nx, ny = -ny;
    if (std::fabs(fromSplit) <= kFlatReach) {
      const float k = std::fabs(fromSplit) * 0.5f;
      nx *= k, ny *= k;
    }
  }
  const float s = (1.0f - (nx * f.cosine + ny * f.sine)) * 0.5f;
  float lit[3];
  for (int c = 0; c < 3; ++c) {
    lit[c] = f.frame[c] + s * f.light[c];
    if (f.clampLit) lit[c] = std::min(lit[c], 1.0f);
  }
  const float as = source.alpha;
  const float a = h - f.inner;       // from the band's inner edge
  const float b = kOuterReach - h;   // from its outer edge
  Shade out;
  float q = 1.0f;
  bool ramp = true, keyed = false;
  if (a <= 3.0f) {
    q = a / 3.0f;
    keyed = f.keyInside;
  } else if (b < 3.0f) {
    q = b / 3.0f;
    keyed = f.keyOutside;
  } else {
    ramp = false;
  }
  if (!ramp || keyed) {
    out.alpha = !ramp ? (f.keyFrame ? 0.0f : 1.0f) : q;
    for (int c = 0; c < 3; ++c) out.colour[c] = lit[c];
  } else if (f.keyFrame) {
    out.alpha = (1.0f - q) * as;
    for (int c = 0; c < 3; ++c) out.colour[c] = source.colour[c];
  } else {
    out.alpha = q + (1.0f - q) * as;
    const float inverse = 1.0f / (out.alpha + kTiny);
    for (int c = 0; c < 3; ++c) out.colour[c] = (lit[c] * q + source.colour[c] * as * (1.0f - q)) * inverse;
  }
  const float p = f.opacity;
  if (p < kOpaqueEnough) {
    const float under = (1.0f - p) * as;
    if ((f.keyOutside && h > 0.0f) || f.keyFrame || (f.keyInside && a <= 3.0f)) out.alpha *= under + p;
    else out.alpha = (1.0f - q * p) * as + q * p;
    const float inverse = 1.0f / (under + p + kTiny);
    for (int c = 0; c < 3; ++c) out.colour[c] = (under * source.colour[c] + p * std::min(1.0f, out.colour[c])) * inverse;
    out.alpha = std::clamp(out.alpha, 0.0f, 1.0f);
  }
  return out;
}

}  // namespace

void SpotFramePass::RenderBlock(ShortRect& block, int32_t) {
  const SpotFrameParams& p = *mParams;
  const SpotShape& shape = *p.mSpotShape;
  const int width = int(mDestination->GetWidth());
  const double theta = double(p.mLightAngle) + 1.5707963267948966;
  const float w = shape.mBorderWidth;
  Frame f{};
  f.cosine = float(std::cos(theta));
  f.sine = float(std::sin(theta));
  const float light[3] = {p.mLightColor.red, p.mLightColor.green, p.mLightColor.blue};
  const float frame[3] = {p.mFrameColor.red, p.mFrameColor.green, p.mFrameColor.blue};
  for (int c = 0; c < 3; ++c) {
    f.light[c] = p.mLightIntensity * light[c];
    f.frame[c] = frame[c];
  }
  f.inner = kOuterReach - w;
  f.split = w * p.mBevel + kOuterReach - w;
  f.opacity = p.mFrameOpacity;
  f.doubled = p.mFrameStyle == kDouble;
  f.keyInside = p.mFrameKeying == kKeyInside || p.mFrameKeying == kKeyOutsideInside;
  f.keyOutside = p.mFrameKeying == kKeyOutside || p.mFrameKeying == kKeyOutsideInside;
  f.keyFrame = p.mFrameKeying == kKeyFrame;
  f.clampLit = BuildTraits::kIsInteger;
  // An unclassified quadrilateral has no outward direction: its frame shades flat.
  const bool directed = shape.mShape != kSpotQuadrilateral;

  for (int y = block.top; y < block.bottom; ++y) {
    if (mHost != nullptr && y % kStopCheckRows == 0 && mHost->ProgressReport(0, 0, true)) return;
    const Pix* source = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    const float fy = float(y) * p.mInverseScaleY;
    for (int x = 0; x < width; ++x) {
      const float fx = float(x) * p.mInverseScaleX;
      float query[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
      shape.GetSpotDistanceFrame(fx, fy, query);
      const float h = query[0];
      out[x] = source[x];
      // A damaged position leaves no distance to measure: the pixel stays.
      if (!std::isfinite(h)) continue;
      if (h > kOuterReach) {
        if (f.keyOutside) out[x].alpha = 0;
        continue;
      }
      if (h < f.inner) {
        if (f.keyInside) out[x].alpha = 0;
        continue;
      }
      float nx = directed ? query[2] : 0.0f, ny = directed ? query[3] : 0.0f;
      MitreDirection(shape, p.mMitreCorners, p.mMitreLength, fx, fy, nx, ny);
      // A direction a damaged spot left without a value shades flat.
      if (!std::isfinite(nx) || !std::isfinite(ny)) nx = ny = 0.0f;
      out[x] = Written<Pix>(Framed(f, Fractions(source[x]), h, nx, ny));
    }
  }
}

}  // namespace SpotFrameFilterNS
