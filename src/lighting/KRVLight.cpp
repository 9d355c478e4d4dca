#include "lighting/KRVLight.h"

#include <algorithm>

#include "platform/math/Saturate.h"

float KRVLightParams::NonMetallicFraction() const {
#if defined(KRV_BUILD_FLOAT)
  return mNonMetallic;
#elif defined(KRV_BUILD_8BIT)
  return float(mNonMetallic) / 256.0f;
#else
  return float(mNonMetallic) / 32768.0f;
#endif
}

float KRVLightParams::ColourFraction(int channel) const {
  const auto v = channel == 0 ? mColor.red : channel == 1 ? mColor.green : mColor.blue;
  return float(v) / float(BuildTraits::kWhite);
}

KRVLight::KRVLight(const KRVLightParams& params)
    : mParams(&params), mSeed(uint32_t(params.mSeed) + kSeedOffset), mSpecularTable(params.mSpecularPower) {}

void KRVLight::MpSeedAdjustOnce(uint32_t offset) {
  if (mSeedAdjusted) return;
  mSeed += offset;
  mSeedAdjusted = true;
}

void KRVLight::SeedForRow(int32_t row, uint32_t step) {
  mSeed = uint32_t(mParams->mSeed) + kSeedOffset + step * uint32_t(row);
}

namespace {

// The settings in the bubble's 8-bit forms: ambient in 15-bit fixed point, the non-metallic
// share of 256 and the light colour's bytes. The 8-bit build keeps them so; the others derive them.
struct BubbleTerms {
  int64_t ambient, nonMetallic, colour[3];
};

BubbleTerms BubbleTermsOf(const KRVLightParams& p) {
  BubbleTerms t{};
#if defined(KRV_BUILD_8BIT)
  t.ambient = p.mAmbientFixed;
  t.nonMetallic = p.mNonMetallic;
  t.colour[0] = p.mColor.red, t.colour[1] = p.mColor.green, t.colour[2] = p.mColor.blue;
#else
  t.ambient = TruncateToInt32(double(p.mAmbient) * 32768.0 + 0.5);
  t.nonMetallic = TruncateToInt32(double(p.NonMetallicFraction()) * 256.0 + 0.5);
  for (int c = 0; c < 3; ++c) t.colour[c] = std::clamp(TruncateToInt32(p.ColourFraction(c) * 255.0 + 0.5), 0, 255);
#endif
  return t;
}

}  // namespace

Pix32 KRVLight::CalcLightingBubble(const Vector3& n, const Vector3& l, Pix32 colour, float intensity) {
  const KRVLightParams& p = *mParams;
  const double h = NextNoise();
  const BubbleTerms t = BubbleTermsOf(p);
  const int64_t ch[3] = {colour.red, colour.green, colour.blue};
  constexpr int64_t kLimit = 255 * 32768;
  // C × v / 255 rounded, and the colour pulled toward white by the non-metallic share.
  auto product = [](int64_t c, int64_t v) { return ((c * v + 128) + ((c * v + 128) >> 8)) >> 8; };
  auto metal = [&](int64_t v) { return v + (((255 - v) * t.nonMetallic) >> 8); };
  auto fixed = [](double v) { return int64_t(TruncateToInt32(v)); };
  int64_t sum[3];
  for (int c = 0; c < 3; ++c) sum[c] = fixed(double(ch[c]) * (double(t.ambient) + 32768.0 * h));
  int alpha = colour.alpha;
  // One face: the front, or the back (normal mirrored in x and y) at half strength.
  // The geometry is single precision, the sums fixed point.
  auto face = [&](const Vector3& nn, double weight, bool front) {
    const float d = nn.x * l.x + nn.y * l.y + nn.z * l.z;
    double diffuse = 0, highlight = 0;
    if (d >= 0.0f) {
      diffuse = double(d) * weight;
      if (p.mSpecular != 0) {
        const Vector3 r{2.0f * d * nn.x - l.x, 2.0f * d * nn.y - l.y, 2.0f * d * nn.z - l.z};
        const float rv = r.x * p.mViewVector.x + r.y * p.mViewVector.y + r.z * p.mViewVector.z;
        highlight = rv < 0.0f ? 0.0 : double(mSpecularTable.At(rv)) * weight;
      }
    }
    const int64_t f = fixed((diffuse * p.mDiffuse * intensity + h) * 32768.0);
    for (int c = 0; c < 3; ++c) {
      if (!front) sum[c] = std::min(kLimit, sum[c]);
      sum[c] = std::min(kLimit, product(t.colour[c], ch[c]) * f + sum[c]);
    }
    if (highlight > 0) {
      const int64_t s = fixed((highlight * p.mSpecular * intensity + h) * 32768.0);
      // The back's highlight only ever adds.
      if (!front && s <= 0) return;
      for (int c = 0; c < 3; ++c) sum[c] += product(t.colour[c], metal(ch[c])) * s;
      alpha = std::max<int>(alpha, int(std::clamp<int64_t>((255 * s) >> 15, 0, 255)));
    }
  };
  face(n, 1.0, true);
  face(Vector3{-n.x, -n.y, n.z}, 0.5, false);
  Pix32 out = colour;
  out.alpha = uint8_t(alpha);
  out.red = uint8_t(std::clamp<int64_t>(sum[0] >> 15, 0, 255));
  out.green = uint8_t(std::clamp<int64_t>(sum[1] >> 15, 0, 255));
  out.blue = uint8_t(std::clamp<int64_t>(sum[2] >> 15, 0, 255));
  return out;
}
