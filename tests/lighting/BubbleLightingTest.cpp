// The 8-bit two-sided bubble light against its steps worked out directly: the noise step, the
// ambient base, the front and mirrored back faces with their highlights, the limits and the
// alpha raised by highlights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "image/BuildPixel.h"
#include "lighting/KRVLight.h"
#include "draw/raster/TestLights.h"

namespace {

#if defined(KRV_BUILD_8BIT)

// Works in 64-bit integers and doubles beside the light under test. It refers to the light's own
// highlight table but keeps a copy of the seed, so both generators start equal and must then
// advance by one step per call.
struct Reference {
  const KRVLightParams& p;
  const KRVSpecularTable& table;
  uint32_t seed;

  // Truncates toward zero and saturates at the 32-bit limits, with NaN becoming 0, so that a large
  // product cannot wrap round.
  static int64_t Trunc(double v) { return std::isnan(v) ? 0 : int64_t(std::clamp(v, -2147483648.0, 2147483647.0)); }
  // Reads the highlight by linear interpolation. t[0] is the threshold at or below which there is
  // none, t[3] limits the distance above it, t[2] turns that distance into a position, and the
  // samples begin at t[4].
  float Shine(float x) const {
    const auto& t = table.mTable;
    if (x < 0 || x <= t[0]) return 0;
    const float u = std::min(x - t[0], t[3]) * t[2];
    const int i = int(u);
    return t[size_t(4 + i)] + (t[size_t(5 + i)] - t[size_t(4 + i)]) * (u - float(i));
  }

  Pix32 Light(const Vector3& n, const Vector3& l, Pix32 colour, float intensity) {
    constexpr int64_t kLimit = 255 * 32768;
    // One step per call, taken before anything else; the same h then serves the ambient base and
    // both faces.
    seed = seed * 1103515245u + 12345u;
    const float h = float((seed >> 16) & 0x7FFF) * p.mNoiseScale;
    const int64_t ch[3] = {colour.red, colour.green, colour.blue};
    const int64_t lc[3] = {p.mColor.red, p.mColor.green, p.mColor.blue};
    // A rounded division by 255 with shifts only: 255 x 200 + 128 = 51128, plus 199 is 51327, and
    // shifted by 8 that gives 200.
    auto P = [](int64_t c, int64_t v) { return ((c * v + 128) + ((c * v + 128) >> 8)) >> 8; };
    // Raises a channel toward 255 by mNonMetallic 256ths, so even a black channel can show a
    // highlight.
    auto m = [&](int64_t v) { return v + (((255 - v) * p.mNonMetallic) >> 8); };
    const Vector3& view = p.mViewVector;
    auto dot = [](const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    int64_t sum[3];
    int alpha = colour.alpha;
    // The sums carry 15 fractional bits from here on, which is why the noise is multiplied by
    // 32768.
    for (int c = 0; c < 3; ++c) sum[c] = Trunc(double(ch[c]) * (double(p.mAmbientFixed) + 32768.0 * h));
    // Front.
    const float d1 = dot(n, l);
    float diffuse1 = 0, spec1 = 0;
    if (d1 >= 0) {
      diffuse1 = d1;
      if (p.mSpecular != 0) spec1 = Shine(dot({2 * d1 * n.x - l.x, 2 * d1 * n.y - l.y, 2 * d1 * n.z - l.z}, view));
    }
    // The noise is added outside the diffuse product, so a face turned away still contributes h
    // times its colour.
    const int64_t f1 = Trunc((double(diffuse1) * p.mDiffuse * intensity + h) * 32768.0);
    for (int c = 0; c < 3; ++c) sum[c] = std::min(kLimit, P(lc[c], ch[c]) * f1 + sum[c]);
    // The test looks at the table value, not at the finished amount, so a negative mSpecular does
    // subtract light here.
    if (spec1 > 0) {
      const int64_t s1 = Trunc((double(spec1) * p.mSpecular * intensity + h) * 32768.0);
      for (int c = 0; c < 3; ++c) sum[c] += P(lc[c], m(ch[c])) * s1;
      // Alpha rises to the strength of the highlight and never falls: an s1 of 16384, one half,
      // asks for 127.
      alpha = std::max<int>(alpha, int(std::clamp<int64_t>((255 * s1) >> 15, 0, 255)));
    }
    // Back: the normal mirrored in x and y, at half strength.
    const Vector3 b{-n.x, -n.y, n.z};
    const float d2 = dot(b, l);
    float diffuse2 = 0, spec2 = 0;
    if (d2 >= 0) {
      diffuse2 = d2 * 0.5f;
      if (p.mSpecular != 0)
        spec2 = Shine(dot({2 * d2 * b.x - l.x, 2 * d2 * b.y - l.y, 2 * d2 * b.z - l.z}, view)) * 0.5f;
    }
    const int64_t f2 = Trunc((double(diffuse2) * p.mDiffuse * intensity + h) * 32768.0);
    for (int c = 0; c < 3; ++c) sum[c] = std::min(kLimit, std::min(kLimit, sum[c]) + P(lc[c], ch[c]) * f2);
    if (spec2 > 0) {
      const int64_t s2 = Trunc((double(spec2) * p.mSpecular * intensity + h) * 32768.0);
      // Unlike the front, the finished amount must be positive here, so a negative back highlight
      // is dropped.
      if (s2 > 0) {
        for (int c = 0; c < 3; ++c) sum[c] += P(lc[c], m(ch[c])) * s2;
        alpha = std::max<int>(alpha, int(std::min<int64_t>(255, (255 * s2) >> 15)));
      }
    }
    Pix32 out = colour;
    out.alpha = uint8_t(alpha);
    // Highlights are added without a cap and may be negative, so this clamp is what keeps the
    // result within a byte.
    out.red = uint8_t(std::clamp<int64_t>(sum[0] >> 15, 0, 255));
    out.green = uint8_t(std::clamp<int64_t>(sum[1] >> 15, 0, 255));
    out.blue = uint8_t(std::clamp<int64_t>(sum[2] >> 15, 0, 255));
    return out;
  }
};

KRVLightParams Settings(float specular) {
  KRVLightParams p;
  drawtest::SetLightTerms(p, 0.3f, 0.8f, specular, 0.25f, 1.0f, 0.6f, 0.2f);
  // The noise has 15 bits, so dividing by 32767 makes 0.08 its largest value.
  p.mNoiseScale = 0.08f / 32767.0f;
  p.mSeed = 99;
  p.mViewVector = {0, 0, 1};
  return p;
}

// The vector must not be zero, since it is divided by its length.
Vector3 Unit(float x, float y, float z) {
  const float len = std::sqrt(x * x + y * y + z * z);
  return {x / len, y / len, z / len};
}

TEST(BubbleLighting, FollowsItsStepsOverManyDirections) {
  // The amounts cover no highlight, an ordinary one, one that subtracts, and one strong enough to
  // run into the limits.
  for (float specular : {0.0f, 0.7f, -0.7f, 4.0f}) {
    const KRVLightParams p = Settings(specular);
    KRVLight light(p);
    drawtest::SetLinearHighlight(light.mSpecularTable);
    // Made after the light, because the seed it copies is the light's own starting value and not
    // mSeed of the settings.
    Reference ref{p, light.mSpecularTable, light.mSeed};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 400; ++i) {
      // The 0.2 added to z tips the normals somewhat toward the viewer, while the light directions
      // stay spread over all sides.
      const Vector3 n = Unit(u(random), u(random), u(random) + 0.2f);
      const Vector3 l = Unit(u(random), u(random), u(random));
      Pix32 colour;
      colour.alpha = uint8_t(random() & 255), colour.red = uint8_t(random() & 255);
      colour.green = uint8_t(random() & 255), colour.blue = uint8_t(random() & 255);
      const float intensity = 0.5f + 0.5f * u(random);
      const Pix32 want = ref.Light(n, l, colour, intensity);
      const Pix32 got = light.CalcLightingBubble(n, l, colour, intensity);
      ASSERT_EQ(got.alpha, want.alpha) << specular << " #" << i;
      ASSERT_EQ(got.red, want.red) << specular << " #" << i;
      ASSERT_EQ(got.green, want.green) << specular << " #" << i;
      ASSERT_EQ(got.blue, want.blue) << specular << " #" << i;
      ASSERT_GE(got.alpha, colour.alpha);
      ASSERT_EQ(light.mSeed, ref.seed) << "one noise step per call";
    }
  }
}

// Lit from behind on both faces: the ambient base and the noise of the two faces' diffuse sums,
// no highlight, the pixel's alpha kept.
TEST(BubbleLighting, LitFromBehindGetsOnlyTheBaseAndTheNoise) {
  // The strong highlight amount of 4 makes a highlight that should not be there easy to see.
  const KRVLightParams p = Settings(4.0f);
  KRVLight light(p);
  drawtest::SetLinearHighlight(light.mSpecularTable);
  uint32_t seed = light.mSeed;
  Pix32 colour;
  colour.alpha = 40, colour.red = 200, colour.green = 100, colour.blue = 0;
  // Mirroring in x and y leaves (0, 0, 1) as it is, so both faces have a dot product of -1 with
  // the light.
  const Pix32 got = light.CalcLightingBubble({0, 0, 1}, {0, 0, -1}, colour, 1.0f);
  seed = seed * 1103515245u + 12345u;
  const double h = double(float((seed >> 16) & 0x7FFF) * p.mNoiseScale);
  const int64_t noise = int64_t(h * 32768.0);
  auto P = [](int64_t c, int64_t v) { return ((c * v + 128) + ((c * v + 128) >> 8)) >> 8; };
  const int64_t base = int64_t(200.0 * (double(p.mAmbientFixed) + 32768.0 * h));
  // Each face adds the product of light and pixel colour times the noise alone. The two are equal,
  // hence the factor 2.
  EXPECT_EQ(got.red, (base + 2 * P(255, 200) * noise) >> 15);
  EXPECT_EQ(got.alpha, 40);
  // Black stays black, because the base and the diffuse terms are multiples of the channel; a
  // highlight would have raised it.
  EXPECT_EQ(got.blue, 0);
  EXPECT_EQ(light.mSeed, seed);
}

// A back highlight with a negative specular amount takes nothing away; the front's does.
TEST(BubbleLighting, OnlyAPositiveBackHighlightIsAdded) {
  const KRVLightParams p = Settings(-0.7f);
  KRVLightParams noNoise = p;
  // Without noise the back highlight's amount is purely negative, and the two lights can be
  // compared exactly.
  noNoise.mNoiseScale = 0;
  KRVLight quiet(noNoise);
  drawtest::SetLinearHighlight(quiet.mSpecularTable);
  Pix32 colour;
  colour.alpha = 255, colour.red = colour.green = colour.blue = 128;
  // The mirrored back normal (-0.6, 0, 0.8) faces the light straight on and reflects it into
  // the view; the front normal (0.6, 0, 0.8) reflects it away from the view.
  const Vector3 n = Unit(0.6f, 0, 0.8f), l = Unit(-0.6f, 0, 0.8f);
  // The front's dot product is 0.28 and its reflection has z = 0.448 - 0.8 = -0.352, so it has no
  // highlight. The back's dot product is 1 and its reflection has z = 0.8.
  const Pix32 got = quiet.CalcLightingBubble(n, l, colour, 1.0f);
  KRVLightParams dull = noNoise;
  // The expected pixel comes from the same light with no highlight at all, so ambient and diffuse
  // are equal on both sides.
  dull.mSpecular = 0;
  KRVLight plain(dull);
  const Pix32 want = plain.CalcLightingBubble(n, l, colour, 1.0f);
  EXPECT_EQ(got.red, want.red);
  EXPECT_EQ(got.green, want.green);
}

#endif

}  // namespace
