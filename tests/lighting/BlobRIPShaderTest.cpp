// The refraction shaders against direct evaluations: a flat field reads its own pixel, the
// overhead light's terms, the cut-out and its edge, the light mix, the wipe's ends, images too
// small to fold, area samples against the overlap average, and every step of the current and the
// two older shaders over a varied field.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BlobRIPReference.h"
#include "lighting/AELights.h"
#include "lighting/BlobRIP.h"
#include "params/KeyFrame.h"
#include "resample/area/AreaResample.h"

namespace {

using namespace blobtest;

// Full white of the build as a double, so that fractions and stored channels can be converted
// without integer arithmetic.
constexpr double kWhite = double(kBuildWhiteLevel);

// Integer builds scale by kWhite and round to nearest: 0.2 becomes 51 where white is 255 and 6554
// where it is 32768. Nothing is clamped, so the arguments have to lie in 0 to 1.
Pix Level(double r, double g, double b, double a = 1.0) {
  Pix p;
  const auto l = [](double v) {
    if constexpr (BuildTraits::kIsInteger)
      return BuildTraits::Channel(std::lround(v * kWhite));
    else
      return float(v);
  };
  p.alpha = l(a);
  p.red = l(r);
  p.green = l(g);
  p.blue = l(b);
  return p;
}

// Exact equality with no tolerance, for the cases where the shader has to hand a pixel through
// rather than compute one.
bool SamePix(const Pix& a, const Pix& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

std::string Show(const Pix& p) {
  return testing::PrintToString(std::vector<double>{double(p.alpha), double(p.red), double(p.green), double(p.blue)});
}

// A shader over a source of its own, lit by the given settings; nearest sampling unless asked.
struct Shading {
  // The light is built from the copied params and the resampler from the member source, not from
  // the constructor's arguments.
  explicit Shading(int w, int h, const KRVLightParams& p, bool area = false, float refraction = 0.0f,
                   bool cutOut = false, float level = 0.0f)
      : source(MakeWorld(w, h, Picture)),
        params(p),
        light(params),
        resample(nullptr, source, true),
        shader(&source, &source, &light, &resample, area, refraction, cutOut, level, 1.0f, 1.0f, nullptr) {}
  Pix At(int x, int y) const { return source.Line(y).pixels[x]; }
  // h0 is the height at the pixel, h1 and h2 its neighbours in x and y; only their differences
  // from h0 tilt the normal. With a light on, each call moves the light's noise one step, so a
  // test that predicts the noise must visit the pixels in the same order as its own generator.
  Pix Current(float h0, float h1, float h2, int x, int y, float zN = 1.0f, float m = 0.0f) {
    Pix out;
    const Pix here = At(x, y);
    shader.BlobRIPRender(&h0, &h1, &h2, x, y, &here, &out, zN, 1.0f, 1.0f, m, 1.0f, false);
    return out;
  }
  // Members are built in this order: params before the light made from it, source before the
  // resampler, and the shader last because it takes the addresses of the others. Reordering them
  // would hand out members that are not built yet.
  PixWorld source;
  KRVLightParams params;
  KRVLight light;
  AreaResample resample;
  BlobRIP shader;
};

// With the light off the current shader returns the sampled colour as it is, so the light terms
// given here have no effect on it.
KRVLightParams Unlit() {
  KRVLightParams p = OverheadLight(1.0f, 0.0f, 0.0f, 0.02f, 50.0f, 0.0f);
  p.mLightOn = false;
  return p;
}

// Nearest sampling folds into a span of all but two pixels, so the last column and row read their
// neighbours even where nothing refracts; area sampling reads every pixel itself.
TEST(BlobRIPShader, AFlatFieldReadsItsOwnPixel) {
  // The refraction of 25 is multiplied by the normal's x and y, which are 0 on a flat field, so
  // only the fold can move a sample. In a width of 7 the span is 5, and column 6 reads column 5.
  Shading s(7, 5, Unlit(), false, 25.0f);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      EXPECT_TRUE(SamePix(s.Current(0.3f, 0.3f, 0.3f, x, y), s.At(std::min(x, 5), std::min(y, 3)))) << x << "," << y;
  Shading area(7, 5, Unlit(), true, 25.0f);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_TRUE(SamePix(area.Current(0.3f, 0.3f, 0.3f, x, y), area.At(x, y))) << x << "," << y;
}

// Channel q lit from straight above with ambient 1, diffuse 0.5, no highlight and no noise;
// the integer builds work the factors in fixed point and truncate.
double OverheadDiffuse(double q) {
  // The inner round recovers the stored integer from the fraction that Channel returns. With white
  // 255 and a stored 51, 1.5 x 51 = 76.5 is truncated to 76; rounding there would be off by one.
  if constexpr (BuildTraits::kIsInteger) return std::min(std::floor(1.5 * std::round(q * kWhite)), kWhite) / kWhite;
  return std::min(1.5 * q, 1.0);
}

TEST(BlobRIPShader, AnOverheadLightAddsItsDiffuseTerm) {
  Shading s(7, 5, OverheadLight(1.0f, 0.5f, 0.0f, 0.02f, 50.0f, 0.0f));
  // The last row and column are left out, because nearest sampling gives them their neighbour's
  // colour even without refraction.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const Pix out = s.Current(0.0f, 0.0f, 0.0f, x, y);
      for (int c = 1; c < 4; ++c) EXPECT_NEAR(Channel(out, c), OverheadDiffuse(Channel(s.At(x, y), c)), 1e-6);
      // Without a cut-out the light changes the colour channels only.
      EXPECT_EQ(out.alpha, s.At(x, y).alpha);
    }
}

TEST(BlobRIPShader, AFullHighlightOfHalfMetalAddsItsShareOfWhite) {
  // q = 0.2: 0.2 ambient + 0.1 diffuse + (0.2 + 0.8 x 0.5) highlight = 0.9.
  KRVLightParams p = OverheadLight(1.0f, 0.5f, 1.0f, 0.02f, 50.0f, 0.0f);
  // In a 3 by 3 image the fold span is 1, so the centre pixel is the last one that still reads
  // itself.
  Shading s(3, 3, p);
  s.source.Line(1).pixels[1] = Level(0.2, 0.2, 0.2);
  const Pix out = s.Current(0.0f, 0.0f, 0.0f, 1, 1);
  double want = 0.9;
  if constexpr (BuildTraits::kWhite == 255) want = 229.0 / 255.0;  // 51 + 25 + 153 (highlight colour 153), truncated
  if constexpr (BuildTraits::kWhite == 32768) {
    // For 16 bits q is 6554 and hq is 6554 + 13107 = 19661, so the sum is 6554 + 3277 + 19661 =
    // 29492, or 0.90002 of white. That is further from 0.9 than the tolerance of 1e-5, hence the
    // separate value.
    const double q = std::round(0.2 * 32768.0), hq = q + std::floor((32768.0 - q) * 16384.0 / 32768.0);
    want = std::floor((q * 8192 + q * 4096 + hq * 8192) / 8192.0) / 32768.0;
  }
  EXPECT_NEAR(Channel(out, 1), want, 1e-5);
}

TEST(BlobRIPShader, TheCutOutDropsWhatLiesBelowAndShadesItsEdge) {
  Shading s(5, 5, Unlit(), false, 0.0f, true, 0.5f);
  // All three heights lie below the level of 0.5, so the whole pixel goes, colour included.
  EXPECT_TRUE(SamePix(s.Current(0.2f, 0.4f, 0.3f, 2, 2), Pix::Transparent));
  // The edge alpha is the part of the height range above the level: (0.9 - 0.5) / (0.9 - 0.2) =
  // 0.571. The middle height does not enter into it. Refraction is 0, so the colour stays the
  // pixel's own although the field slopes.
  const Pix edge = s.Current(0.2f, 0.9f, 0.5f, 2, 2);
  EXPECT_NEAR(Channel(edge, 0), (0.9 - 0.5) / (0.9 - 0.2), BuildTraits::kIsInteger ? 1.0 / kWhite : 1e-6);
  EXPECT_EQ(edge.red, s.At(2, 2).red);
  // All at or above the level: untouched.
  EXPECT_TRUE(SamePix(s.Current(0.5f, 0.7f, 0.6f, 2, 2), s.At(2, 2)));
}

TEST(BlobRIPShader, AFullLightMixLeavesTheColourWithoutNoise) {
  // A mix of 1 turns the ambient factor into 0.3 x 0 + 1 = 1 and multiplies diffuse and highlight
  // by 0. The noise is not scaled by the mix, so it has to be 0 for the result to equal the unlit
  // sample exactly.
  Shading s(6, 4, OverheadLight(0.3f, 0.8f, 1.0f, 0.05f, 20.0f, 0.0f), false, 2.0f);
  for (int x = 0; x < 6; ++x) {
    const Pix out = s.Current(0.1f, 0.4f, 0.2f, x, 2, 1.0f, 1.0f);
    // The same place, unlit.
    Shading unlit(6, 4, Unlit(), false, 2.0f);
    EXPECT_TRUE(SamePix(out, unlit.Current(0.1f, 0.4f, 0.2f, x, 2, 1.0f, 1.0f))) << x;
  }
}

TEST(BlobRIPShader, ImagesTooNarrowToFoldWriteTheCallersPixel) {
  // The fold span is the width less 2, which is 0 here. Light, noise and refraction are all
  // strong, so any of them reaching the output would show.
  Shading s(2, 6, OverheadLight(1.0f, 1.0f, 1.0f, 0.02f, 50.0f, 5.0f), false, 10.0f);
  const Pix mine = Level(0.25, 0.5, 0.75, 0.5);
  Pix out;
  const float h0 = 0.9f, h1 = 0.1f, h2 = 0.3f;
  s.shader.BlobRIPRender(&h0, &h1, &h2, 1, 3, &mine, &out, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, false);
  EXPECT_TRUE(SamePix(out, mine));
  // With the cut-out on, a narrow image gives a transparent pixel instead of the caller's, even
  // though all three heights lie above the level of 0.
  Shading cut(2, 6, Unlit(), false, 10.0f, true, 0.0f);
  cut.shader.BlobRIPRender(&h0, &h1, &h2, 1, 3, &mine, &out, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, false);
  EXPECT_TRUE(SamePix(out, Pix::Transparent));
}

TEST(BlobRIPShader, TheWipeShowsItsEndsUntouched) {
  KRVLightParams p = OverheadLight(0.5f, 1.0f, 1.0f, 0.02f, 50.0f, 5.0f);
  // The second picture is the first with x and y swapped, so that a sample from the wrong source
  // can be noticed.
  const PixWorld a = MakeWorld(8, 6, Picture), b = MakeWorld(8, 6, [](int x, int y) { return Picture(y, x); });
  KRVLight light(p);
  BlobRIP shader(&a, &a, &b, &light, nullptr, nullptr, false, 30.0f, false, 0.0f, 1.0f, 1.0f, nullptr);
  const Pix pa = Level(0.1, 0.2, 0.3), pb = Level(0.9, 0.8, 0.7, 0.5);
  Pix out;
  // The first height serves as the pixel's progress. At 1 and beyond, the second caller's pixel
  // must come back exactly, alpha included, despite the sloping neighbours, the refraction of 30
  // and the noisy light.
  for (float progress : {1.0f, 7.0f}) {
    const float h1 = 0.0f, h2 = 0.5f;
    shader.BlobRIPTransitionRender(&progress, &h1, &h2, 3, 3, &pa, &pb, &out, 1.0f);
    EXPECT_TRUE(SamePix(out, pb)) << progress;
  }
  // The start has a small margin: 0.00002 still counts as not begun. NaN must land on this side
  // too; it fails every ordered comparison, so rewriting a test in its negated form can change
  // where it goes.
  for (float progress : {0.00002f, 0.0f, -3.0f, std::nanf("")}) {
    const float h1 = 0.0f, h2 = 0.5f;
    shader.BlobRIPTransitionRender(&progress, &h1, &h2, 3, 3, &pa, &pb, &out, 1.0f);
    EXPECT_TRUE(SamePix(out, pa)) << progress;
  }
}

// The host-light path: an ambient host light of half the "Ambient" lights the colour by half;
// the light mix pulls it back toward the colour.
TEST(BlobRIPShader, HostLightsReplaceTheSurfaceLight) {
  // AELights accepts this local type, so the host's light records can be imitated by a plain
  // struct with these member names.
  struct HostLight {
    int32_t mType = 4, mIntensity = 100;
    float mRed = 1.0f, mGreen = 1.0f, mBlue = 1.0f, mConeAngle = 0.0f, mConeFeather = 0.0f;
    Vector3 mPosition{}, mPointOfInterest{};
  };
  KeyFrame key(nullptr);
  key.SetParamValue(0x84000C, ParameterValue::FromFloat(50.0f));
  key.SetParamValue(0x84000F, ParameterValue::FromFloat(0.02f));
  const AELights lights(std::vector<HostLight>(1), key, 1.0f, 1.0f);
  ASSERT_EQ(lights.Count(), 1);
  const PixWorld source = MakeWorld(5, 5, Picture);
  // The surface light gets full terms and noise on purpose: if it were applied besides the host
  // light, the expected shares below would not hold.
  KRVLightParams p = OverheadLight(1.0f, 1.0f, 1.0f, 0.02f, 50.0f, 5.0f);
  KRVLight light(p);
  BlobRIP shader(&source, &source, &light, nullptr, false, 0.0f, false, 0.0f, 1.0f, 1.0f, &lights);
  const float h = 0.0f;
  for (float m : {0.0f, 0.5f, 1.0f}) {
    // The share is 0.5 at mix 0, 0.75 at 0.5 and 1 at full mix, where the colour comes back unlit.
    const double share = 0.5 + 0.5 * m;
    Pix out;
    const Pix here = source.Line(2).pixels[3];
    shader.BlobRIPRender(&h, &h, &h, 3, 2, &here, &out, 1.0f, 1.0f, 1.0f, m, 1.0f, false);
    for (int c = 1; c < 4; ++c) {
      double want = Channel(here, c) * share;
      // The host-light path rounds to nearest in the integer builds, whereas the surface light
      // truncates.
      if constexpr (BuildTraits::kIsInteger) want = std::round(want * kWhite) / kWhite;
      EXPECT_NEAR(Channel(out, c), want, 1e-6) << "m " << m << " channel " << c;
    }
  }
  // The host lights add no noise: the surface light's state is untouched.
  EXPECT_EQ(light.mSeed, uint32_t(p.mSeed) + KRVLight::kSeedOffset);
}

#if !defined(KRV_BUILD_FLOAT)
// The integer builds light in fixed point: the factors (a + z) and (d b + z) scaled to 32768
// (8-bit) or 8192 (16-bit) and truncated, the light colour applied as the build's product, the
// sum capped at full times the unit and shifted back.
TEST(BlobRIPShader, TheIntegerBuildsLightInFixedPoint) {
  constexpr bool eight = BuildTraits::kWhite == 255;
  const double unit = eight ? 32768 : 8192, shift = eight ? 32768 : 8192;
  // The highlight amount is 0, which leaves just the ambient and diffuse products to predict.
  KRVLightParams p = OverheadLight(0.7f, 0.9f, 0.0f, 0.02f, 50.0f, 50.0f);
  p.mColor = Level(0.5, 0.25, 1.0);
  Shading s(6, 5, p);
  // The generator starts where the light does, at the parameter seed plus its offset, and then
  // advances once per pixel in step with the shader.
  Lcg lcg{uint32_t(p.mSeed) + KRVLight::kSeedOffset};
  const double lc[3] = {double(p.mColor.red), double(p.mColor.green), double(p.mColor.blue)};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const Pix out = s.Current(0.0f, 0.0f, 0.0f, x, y);
      // One draw serves both factors and all three channels of the pixel.
      const float z = float(lcg.Bits()) * p.mNoiseScale;
      // The sums and products are formed in float before the truncation. Working them out in
      // double could fall on the other side of a whole number and change the factor by one.
      const double fa = std::trunc(double((0.7f + z) * float(unit))), fd = std::trunc(double((0.9f + z) * float(unit)));
      const Pix in = s.At(x, y);
      const double q[3] = {double(in.red), double(in.green), double(in.blue)};
      const double got[3] = {double(out.red), double(out.green), double(out.blue)};
      for (int c = 0; c < 3; ++c) {
        // The 8-bit product is a rounded division by 255 made of two divisions by 256. For 200 x
        // 128: 25600 + 128 = 25728, plus 100 is 25828, and divided by 256 that gives 100. The
        // 16-bit product simply truncates.
        const double product = eight ? std::floor((q[c] * lc[c] + 128 + std::floor((q[c] * lc[c] + 128) / 256)) / 256)
                                     : std::floor(q[c] * lc[c] / 32768);
        // The cap comes before the division by shift, so no channel can pass white, however much
        // the noise adds.
        const double sum = std::min(q[c] * fa + product * fd, double(BuildTraits::kWhite) * unit);
        EXPECT_EQ(got[c], std::floor(sum / shift)) << x << "," << y << " channel " << c;
      }
    }
}
#endif

#if defined(KRV_BUILD_FLOAT)

// The current shader, step by step, in double precision with nearest sampling.
struct ShaderReference {
  // Source and settings are held by reference and must outlive this object. The noise is its own
  // copy and moves on with each lit call to Shade, so pixels must be shaded in the order the
  // shader sees them.
  const PixWorld& source;
  const KRVLightParams& p;
  double refraction;
  Lcg noise;

  PixFloat Shade(double h0, double h1, double h2, int x, int y, double zN, double kS, double m, double kD) {
    const int w = int(source.GetWidth()), h = int(source.GetHeight());
    // The slopes are scaled by kS but zN is not, so a smaller kS flattens the normal before it is
    // normalised.
    double n[3] = {(h1 - h0) * kS, (h2 - h0) * kS, zN};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& v : n) v /= len;
    // The normal's x and y push the sample away from the pixel by refraction x kD, and the fold
    // brings it back into the image before it is rounded to a whole pixel.
    const double px = FoldByWalking(x + n[0] * refraction * kD, w - 2, 0, w - 1);
    const double py = FoldByWalking(y + n[1] * refraction * kD, h - 2, 0, h - 1);
    const Pix& src = source.Line(int(std::lround(py))).pixels[int(std::lround(px))];
    // Starting from the sampled pixel keeps its alpha; the steps below change the colour only.
    PixFloat c = src;
    if (!p.mLightOn) return c;
    // The mix m moves the ambient factor toward 1 and fades the other two. With ambient 0.6 and m
    // = 0.3 it is 0.6 x 0.7 + 0.3 = 0.72.
    const double a = p.mAmbient * (1 - m) + m, b = p.mDiffuse * (1 - m), cs = p.mSpecular * (1 - m);
    double l[3] = {p.mLightVector.x, p.mLightVector.y, p.mLightVector.z};
    // For any type but 0 the vector is a position. It is taken relative to the pixel being drawn,
    // not to the refracted sample, and its z is used without the field's height.
    if (p.mLightType != 0) {
      l[0] -= x;
      l[1] -= y;
      const double ll = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
      for (double& v : l) v /= ll;
    }
    double d = n[0] * l[0] + n[1] * l[1] + n[2] * l[2], s = 0;
    // A surface turned away from the light gets neither diffuse light nor a highlight.
    if (d < 0) {
      d = 0;
    } else if (cs != 0) {
      // This is the z part of the light reflected about the normal, which is all a viewer looking
      // straight along z needs.
      const double r = 2 * d * n[2] - l[2];
      s = Highlight(r, p.mSpecularPower);
    }
    // Drawn for every lit pixel, even one facing away; skipping a draw would shift the noise of
    // all later pixels.
    const double z = noise.Bits() * double(p.mNoiseScale);
    const double lc[3] = {p.mColor.red, p.mColor.green, p.mColor.blue};
    float* ch[3] = {&c.red, &c.green, &c.blue};
    for (int k = 0; k < 3; ++k) {
      const double q = *ch[k];
      // The noise is added to the ambient and the diffuse factor separately, so a pixel with no
      // diffuse light still gets it twice, the second time tinted by the light colour.
      double v = q * (a + z) + q * lc[k] * (d * b + z);
      // The highlight's base is the channel raised toward white by mNonMetallic: 0.2 with 0.5
      // gives 0.2 + 0.8 x 0.5 = 0.6. The max keeps a channel above 1 from being lowered.
      if (s > 0) v += lc[k] * (q + std::max(1 - q, 0.0) * p.mNonMetallic) * (s * cs + z);
      *ch[k] = float(std::clamp(v, 0.0, 1.0));
    }
    return c;
  }
};

TEST(BlobRIPShader, TheCurrentShaderFollowsEveryStep) {
  const int w = 11, h = 9;
  std::vector<float> field(size_t(w * h));
  for (int i = 0; i < w * h; ++i) field[size_t(i)] = float(std::sin(i * 0.7) * 0.6 + std::cos(i * 0.31) * 0.4);
  struct Case {
    const char* name;
    int type;
    Vector3 vector;
    float refraction, noise, kS, m, kD;
  };
  // The cases cover a distant light, a point light, weights other than 1, and a refraction that
  // can push samples many widths beyond an 11 by 9 image, so that the fold has to repeat.
  const Case cases[] = {
      {"distant", 0, {-0.2785f, -0.2785f, 0.9191f}, 6.0f, 0.0f, 1.0f, 0.0f, 1.0f},
      {"point with noise", 1, {3.0f, 2.0f, 40.0f}, 4.0f, 5.0f, 1.0f, 0.0f, 1.0f},
      {"chooser weights", 0, {0.6f, 0.0f, 0.8f}, 9.0f, 20.0f, 0.7f, 0.3f, 0.7f},
      {"far refraction", 0, {0.0f, 0.0f, 1.0f}, 150.0f, 5.0f, 1.0f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    KRVLightParams p = OverheadLight(0.6f, 0.7f, 0.8f, 0.05f, 30.0f, c.noise);
    p.mLightType = c.type;
    p.mLightVector = c.vector;
    // Unequal light channels make a swapped colour channel visible.
    p.mColor = PixFloat{{1.0f, 0.9f, 0.7f, 0.5f}};
    const PixWorld source = MakeWorld(w, h, Picture);
    KRVLight light(p);
    BlobRIP shader(&source, &source, &light, nullptr, false, c.refraction, false, 0.0f, 1.0f, 1.0f, nullptr);
    ShaderReference ref{source, p, c.refraction, {uint32_t(p.mSeed) + KRVLight::kSeedOffset}};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float* h0 = &field[size_t(y * w + x)];
        // The neighbours are the pixels to the left and above. In the first column and row the
        // pixel stands in for its missing neighbour, which makes that slope 0.
        const float* h1 = x > 0 ? h0 - 1 : h0;
        const float* h2 = y > 0 ? h0 - w : h0;
        Pix out;
        const Pix here = source.Line(y).pixels[x];
        shader.BlobRIPRender(h0, h1, h2, x, y, &here, &out, 1.5f, 1.0f, c.kS, c.m, c.kD, false);
        const PixFloat want = ref.Shade(*h0, *h1, *h2, x, y, 1.5, c.kS, c.m, c.kD);
        for (int k = 0; k < 4; ++k)
          ASSERT_NEAR(Channel(out, k), Channel(want, k), 2e-5) << c.name << " at " << x << "," << y << " channel " << k;
      }
  }
}

TEST(BlobRIPShader, AreaSamplesAverageTheBoxLimitedToEightPixels) {
  // Slope 1 toward x: n.x = 1/sqrt(2); the refraction makes dx = 400, so the margin is 64 and the
  // resampler's box 8 on either side of the centre.
  const int w = 200, h = 20;
  const PixWorld source = MakeWorld(w, h, Picture);
  KRVLightParams p = Unlit();
  KRVLight light(p);
  AreaResample resample(nullptr, source, true);
  // The factor sqrt(2) cancels the normal's 1/sqrt(2), leaving a shift of 400 pixels.
  const float refraction = 400.0f * std::sqrt(2.0f);
  BlobRIP shader(&source, &source, &light, &resample, true, refraction, false, 0.0f, 1.0f, 1.0f, nullptr);
  for (int x : {0, 17, 120}) {
    const float h0 = 0.0f, h1 = 1.0f, h2 = 0.0f;
    Pix out;
    const Pix here = source.Line(5).pixels[x];
    shader.BlobRIPRender(&h0, &h1, &h2, x, 5, &here, &out, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, false);
    const double dx = (1.0 / std::sqrt(2.0)) * refraction;
    // The margin of 64 is taken off both sides: the span is 199 - 128 = 71 pixels, starting at 64.
    const double px = FoldByWalking(x + dx, (w - 1) - 128.0, 64.0, w - 1);
    // The box is centred on the middle of the pixel, hence the 0.5, and is 16 pixels wide. It
    // covers just row 5, because the field has no slope in y.
    const PixFloat want = OverlapAverage(source, px + 0.5 - 8, px + 0.5 + 8, 5.0, 6.0);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(Channel(out, k), Channel(want, k), 2e-3) << x << " channel " << k;
  }
}

// Model A in double: one brightness, dithered, pulls the channels toward white or black.
PixFloat ModelA(PixFloat c, const double n[3], const double l[3], const KRVLightParams& p, double m, Lcg& noise) {
  const double nl = n[0] * l[0] + n[1] * l[1] + n[2] * l[2];
  const double r = 2 * nl * n[2] - l[2];
  // A negative base would make pow return NaN for a fractional power, so reflections away from the
  // viewer count as 0.
  const double hl = r >= 0 ? std::pow(r, p.mSpecularPower) : 0;
  const double t = 0.5 * m + p.mAmbient * (1 - m) + std::max(nl, 0.0) * p.mDiffuse * (1 - m) + p.mSpecular * (1 - m) * hl;
  // t from 0 to 1 becomes -256 to 256, with 0.5 as the neutral point, and the dither adds between
  // -1 and 1. It is not scaled by mNoiseScale.
  const double v = t * 512 - 256 + noise.Bits() / 32767.0 * 2 - 1;
  const double k = std::trunc(v);
  float* ch[3] = {&c.red, &c.green, &c.blue};
  // Brightening needs a whole step of at least 2, while darkening already acts at -1. For t = 0.75
  // without dither k is 128, f is 0.502, and a channel of 0.2 becomes 0.2 x 0.498 + 0.502 = 0.602.
  if (v > 0 && k > 1) {
    const double f = k / 255;
    for (float* q : ch) *q = float(f > 1 ? 1.0 : *q * (1 - f) + f);
  } else if (v < 0) {
    const double f = -k / 255;
    for (float* q : ch) *q = float(f > 1 ? 0.0 : *q * (1 - f));
  }
  return c;
}

TEST(BlobRIPShader, TheOlderShadersLightByModelA) {
  const int w = 9, h = 7;
  std::vector<float> field(size_t(w * h));
  for (int i = 0; i < w * h; ++i) field[size_t(i)] = float(std::sin(i * 1.3) * 0.5);
  const PixWorld source = MakeWorld(w, h, Picture);
  // Variants 0 to 2 use the first older shader and 3 to 5 the second, each plain, then with the
  // flag, then with a point light.
  for (int variant = 0; variant < 6; ++variant) {
    const bool duruzududo = variant >= 3, flag = variant % 3 == 1, point = variant % 3 == 2;
    KRVLightParams p = OverheadLight(0.4f, 0.6f, 0.5f, 0.1f, 50.0f, 5.0f);
    p.mLightOn = false;  // the older shaders light all the same
    if (point) {
      p.mLightType = 1;
      p.mLightVector = {4.0f, 3.0f, 10.0f};
    } else {
      // This vector already has length 1 (0.1296 + 0.2304 + 0.64), and the reference uses it
      // without normalising.
      p.mLightVector = {0.36f, -0.48f, 0.8f};
    }
    KRVLight light(p);
    const float refraction = 5.0f, fx = 0.5f, fy = 0.75f, zN = 1.2f, m = 0.25f;
    BlobRIP shader(&source, &source, &light, nullptr, false, refraction, false, 0.0f, 1.0f, 1.0f, nullptr);
    Lcg noise{uint32_t(p.mSeed) + KRVLight::kSeedOffset};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float* h0 = &field[size_t(y * w + x)];
        const float* h1 = x > 0 ? h0 - 1 : h0;
        const float* h2 = y > 0 ? h0 - w : h0;
        Pix out;
        const Pix here = source.Line(y).pixels[x];
        double z = zN;
        if (duruzududo) {
          shader.BlobRIPRenderDuruzududoCompatibility(h0, h1, h2, x, y, &here, &out, zN, 1.0f, 1.0f, m, 1.0f, flag,
                                                      fx, fy);
          // Here the normal's z is a quarter of zN, or of its square with the flag, and takes the
          // sign of the height: 0.3 or 0.36 for zN = 1.2, negated where the field is below 0.
          z = 0.25 * (flag ? zN * zN : zN) * (*h0 < 0 ? -1 : 1);
        } else {
          shader.BlobRIPRenderCompatibility(h0, h1, h2, x, y, &here, &out, zN, 1.0f, 1.0f, m, 1.0f, flag, fx, fy,
                                            false);
        }
        double n[3] = {(*h1 - *h0) * double(fx), (*h2 - *h0) * double(fy), z};
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (double& v : n) v /= len;
        const double px = FoldByWalking(x + n[0] * refraction, w - 2, 0, w - 1);
        const double py = FoldByWalking(y + n[1] * refraction, h - 2, 0, h - 1);
        const PixFloat sampled = source.Line(int(std::lround(py))).pixels[int(std::lround(px))];
        // The flip comes after the sample position is worked out, so the flag changes the lighting
        // but not which pixel is read.
        if (!duruzududo && flag) n[0] = -n[0], n[1] = -n[1];
        double l[3] = {p.mLightVector.x, p.mLightVector.y, p.mLightVector.z};
        // The second older shader does not subtract the pixel's place: it normalises the light's
        // position and uses it as one direction for the whole image.
        if (point && !duruzududo) l[0] -= x, l[1] -= y;
        if (point) {
          const double ll = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
          for (double& v : l) v /= ll;
        }
        const PixFloat want = ModelA(sampled, n, l, p, m, noise);
        for (int k = 0; k < 4; ++k)
          ASSERT_NEAR(Channel(out, k), Channel(want, k), 2e-5)
              << "variant " << variant << " at " << x << "," << y << " channel " << k;
      }
  }
}

TEST(BlobRIPShader, AtFullMixModelAOnlyDithers) {
  // t = 0.5, so V is the dither alone (|V| < 1): the colour stays.
  const PixWorld source = MakeWorld(4, 4, Picture);
  KRVLightParams p = OverheadLight(1.0f, 1.0f, 1.0f, 0.02f, 0.0f, 0.0f);
  KRVLight light(p);
  BlobRIP shader(&source, &source, &light, nullptr, false, 0.0f, false, 0.0f, 1.0f, 1.0f, nullptr);
  const float h = 0.0f;
  // Each call moves the noise on, so the pixel is held against fifty dither values rather than
  // one.
  for (int i = 0; i < 50; ++i) {
    Pix out;
    const Pix here = source.Line(1).pixels[2];
    shader.BlobRIPRenderCompatibility(&h, &h, &h, 2, 1, &here, &out, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, false, 1.0f, 1.0f,
                                      false);
    EXPECT_TRUE(SamePix(out, here)) << Show(out);
  }
}

#endif

}  // namespace
