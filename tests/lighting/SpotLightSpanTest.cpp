// The spot light's span appliers and row driver on a few pixels each: the alpha modes, the
// modes that render as Normal, the partial-alpha correction's ends, the colour alpha written
// back into the light values, the matte's luminance and an edge light that adds nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "SpotLightRenderFixture.h"

namespace {

using namespace spotrender;

std::string Show(const Pix& p) {
  return "(" + std::to_string(double(p.alpha)) + ", " + std::to_string(double(p.red)) + ", " +
         std::to_string(double(p.green)) + ", " + std::to_string(double(p.blue)) + ")";
}

Value L(double fraction) { return Value(fraction * kFullLight); }

class SpotLightSpans : public ::testing::Test {
 protected:
  std::unique_ptr<SpotLight> Make(int mode, float ambient = 100, int kind = 0) {
    LightApplyDataBlock p = Apply();
    p.mColor = FromFloat(1, 0.9, 0.6, 0.3);
    p.mMode = mode;
    p.mAmbient = ambient;
    p.mLightSource = kind;
    return mScene.Make(Spot(), p);
  }
  Scene mScene{32, 32};
};

TEST_F(SpotLightSpans, AlphaModesMoveTheAlphaByTheLight) {
  const Pix s = FromFloat(0.5, 0.2, 0.4, 0.6);
  struct Row {
    int mode;
    double light;
    double alpha;
  };
  const Row rows[] = {{21, 0.7, 0}, {21, 0.25, 0.25}, {21, 0, 0.5}, {22, 0.7, 1}, {22, 0.25, 0.75}, {22, 0, 0.5}};
  for (const Row& r : rows) {
    auto light = Make(r.mode);
    Value l[1] = {L(r.light)};
    Pix d[3];
    light->ApplyLightColorGeneral(&s, &s + 1, &d[0], l);
    light->ApplyLightColorSecondLayer(&s, &s, &s + 1, &d[1], l);
    light->ApplyLightColorDefault(&s, &s + 1, &d[2], l);
    for (const Pix& p : d) {
      EXPECT_NEAR(double(p.alpha), r.alpha * BuildTraits::kWhite, kInteger ? 2 : 1e-6)
          << "mode " << r.mode << " light " << r.light;
      EXPECT_EQ(p.red, s.red);
      EXPECT_EQ(p.blue, s.blue);
    }
  }
}

// Modes outside 1..22 render as Normal, and so do 21 and 22 through the pixel-colour appliers.
TEST_F(SpotLightSpans, UnlistedModesRenderAsNormal) {
  const Pix src[3] = {FromFloat(1, 0.2, 0.4, 0.6), FromFloat(0.5, 0.8, 0.1, 0.3), FromFloat(0.25, 0, 1, 0.5)};
  const Pix colors[3] = {FromFloat(1, 0.3, 0.3, 0.9), FromFloat(0.5, 1, 0, 0), FromFloat(1, 0.6, 0.6, 0.6)};
  auto render = [&](int mode, bool fromPixels) {
    auto light = Make(mode, 50);
    std::vector<Value> l = {L(0.3), L(0.9), L(1.5)};
    std::vector<Pix> d(3);
    if (fromPixels) light->ApplyLightFromPixels(src, src + 3, d.data(), l.data(), colors);
    else light->ApplyLightColorGeneral(src, src + 3, d.data(), l.data());
    std::string out;
    for (const Pix& p : d) out += Show(p);
    return out;
  };
  for (int mode : {23, 40, -1, -100}) {
    EXPECT_EQ(render(mode, false), render(0, false)) << mode;
    EXPECT_EQ(render(mode, true), render(0, true)) << mode;
  }
  for (int mode : {21, 22}) EXPECT_EQ(render(mode, true), render(0, true)) << mode;
}

// The Normal default span (lit two pixels at a time in the float build) gives each pixel what
// the per-pixel function and the correction give it, bit for bit: spans of every length from
// any start, in place or not, over opaque, partly clear and clear sources, lights of none,
// part, full and overdrive (and, in float, negative and not a number).
TEST_F(SpotLightSpans, TheNormalDefaultSpanIsItsPixelsOneByOne) {
  auto light = Make(0);
  std::vector<Pix> src;
  std::vector<Value> values;
  const double lights[] = {0, 0.3, 1, 1.5, 0.75, kInteger ? 0.1 : -0.2};
  for (int i = 0; i < 24; ++i) {
    src.push_back(FromFloat(i % 5 == 0 ? 0.0 : (i % 3 == 0 ? 0.5 : 1.0), (i % 7) / 6.0, (i % 4) / 3.0, 0.2));
    values.push_back(L(lights[size_t(i) % std::size(lights)]));
  }
  if constexpr (!kInteger) values[9] = std::numeric_limits<float>::quiet_NaN();
  auto bits = [](const Pix& p) {
    uint32_t out[4] = {};
    std::memcpy(out, &p, sizeof p);
    return std::to_string(out[0]) + "," + std::to_string(out[1]) + "," + std::to_string(out[2]) + "," +
           std::to_string(out[3]);
  };
  for (int first = 0; first < 3; ++first)
    for (int n = 0; n <= 9; ++n)
      for (bool inPlace : {false, true}) {
        std::vector<Pix> out = src;
        const Pix* from = inPlace ? out.data() : src.data();
        light->ApplyLightColorDefault(from + first, from + first + n, out.data() + first, values.data() + first);
        for (int i = 0; i < int(src.size()); ++i) {
          Pix want = src[size_t(i)];
          if (i >= first && i < first + n) {
            light->ApplyDefaultLightNormal(want, src[size_t(i)], values[size_t(i)]);
            SpotLight::CorrectPartialAlpha(want, values[size_t(i)], src[size_t(i)], light->mLightColor);
          }
          EXPECT_EQ(bits(out[size_t(i)]), bits(want)) << "span " << first << "+" << n << (inPlace ? " in place" : "")
                                                      << " pixel " << i;
        }
      }
}

TEST_F(SpotLightSpans, TheCorrectionSparesOpaqueSourcesAndFillsClearOnes) {
  auto light = Make(0);
  const Pix c = FromFloat(0.25, 0.1, 0.2, 0.3);  // the pixel's colour; its alpha scales the light
  const Pix opaque = FromFloat(1, 0.5, 0.5, 0.5);
  const Pix clear = FromFloat(0, 0.5, 0.5, 0.5);
  Pix d = FromFloat(0.75, 0.9, 0.9, 0.9);
  Pix before = d;
  SpotLight::CorrectPartialAlpha(d, L(0.5), opaque, c);
  EXPECT_EQ(Show(d), Show(before));
  SpotLight::CorrectPartialAlpha(d, 0, clear, c);
  EXPECT_EQ(Show(d), Show(before));
  SpotLight::CorrectPartialAlpha(d, L(0.5), clear, c);
  EXPECT_EQ(Show(d), Show(Pix{{before.alpha, c.red, c.green, c.blue}}));

  // Through the pixel-colour applier: the correction colour is the pixel's.
  const Pix src[2] = {opaque, clear};
  const Pix colors[2] = {c, c};
  Value l[2] = {L(1), L(1)};
  Pix out[2];
  light->ApplyLightFromPixels(src, src + 2, out, l, colors);
  Pix lit;
  light->ApplyVariableLightNormal(lit, opaque, l[0], c);
  EXPECT_EQ(Show(out[0]), Show(lit));
  EXPECT_EQ(out[1].alpha, clear.alpha);
  EXPECT_EQ(out[1].red, c.red);
  EXPECT_EQ(out[1].blue, c.blue);
}

// A colour's alpha of one half halves the light of its pixel, in the array, so the alpha from
// the light sees it too.
TEST_F(SpotLightSpans, AColoursAlphaScalesTheLightInPlace) {
  auto light = Make(3);
  const Pix src[2] = {FromFloat(1, 0.5, 0.5, 0.5), FromFloat(1, 0.5, 0.5, 0.5)};
  const Pix colors[2] = {FromFloat(k8Bit ? 128 / 255.0 : 0.5, 1, 1, 1), FromFloat(1, 1, 1, 1)};
  Value l[2] = {L(0.8), L(0.8)};
  Pix d[2];
  light->ApplyLightFromPixelsSecondLayer(src, src, src + 2, d, l, colors);
  EXPECT_NEAR(double(l[0]), double(L(0.4)), kInteger ? 1 : 1e-6);
  EXPECT_EQ(l[1], L(0.8));
  SpotLight::AlphaFromLight(d, l, 2);
  EXPECT_NEAR(double(d[0].alpha), 0.4 * BuildTraits::kWhite, kInteger ? 1 : 1e-6);
  EXPECT_NEAR(double(d[1].alpha), 0.8 * BuildTraits::kWhite, kInteger ? 1 : 1e-6);
}

// The matte's luminance times its alpha: opaque white keeps the light (the integer builds lose
// their last steps), clear gives none.
TEST(SpotLightRowDriver, TheMatteScalesTheConesValues) {
  Frame frame({"", 4, false, 0, false, 100, 0, 3, 256});
  SpotLight& light = frame.Light();
  const int row = kHeight / 2;
  ASSERT_TRUE(light.LineLit(row));
  const int first = light.LineFirst(row), end = light.LineEnd(row);
  Pix* matte = frame.GetScene().mGel.Line(row).pixels;
  for (int x = first; x < end; ++x) matte[x] = FromFloat(x % 2 == 0 ? 1 : 0, 1, 1, 1);
  std::vector<Value> cone(kWidth, 0);
  light.MakeLightValues(row, cone.data(), nullptr, nullptr);
  light.InitTaskData(5);
  light.RenderLineMP(uint32_t(row), 5);
  const Value* got = light.mLightLines[5].get();
  for (int x = first; x < end; ++x) {
    const Value c = cone[size_t(x)];
    Value want = 0;
    if (x % 2 == 0) {
      if constexpr (!kInteger) want = c;
      else if constexpr (k8Bit) want = Value((uint64_t(c) * 65280) >> 16);
      else want = Value(uint32_t(c) & ~3u);
    }
    ASSERT_EQ(got[x], want) << "column " << x;
  }
}

// With every edge value 0 the edge light changes neither the light values nor the colours.
TEST(SpotLightRowDriver, AnEdgeLightWithoutEdgesPassesTheConeOn) {
  Frame frame({"", 0, false, 1, false, 100, 0, 3, 256});
  SpotLight& light = frame.Light();
  ASSERT_TRUE(light.mEnabled && light.HasEdgeLight());
  const_cast<ProcessMap*>(light.EdgeMap())->Fill(0);
  const int row = kHeight / 2;
  const int first = light.LineFirst(row), end = light.LineEnd(row);
  std::vector<Value> cone(kWidth, 0);
  light.MakeLightValues(row, cone.data(), nullptr, nullptr);
  light.InitTaskData(0);
  light.RenderLineMP(uint32_t(row), 0);
  for (int x = first; x < end; ++x) {
    ASSERT_EQ(light.mLightLines[0][x], cone[size_t(x)]) << x;
    ASSERT_EQ(Show(light.mColorLines[0][x]), Show(light.mLightColor)) << x;
  }
}

// An unlit row on the default path is the source, or clear with the alpha from the light.
TEST(SpotLightRowDriver, UnlitRowsOnTheDefaultPath) {
  for (bool alphaFromLight : {false, true}) {
    Frame frame({"", 0, false, 0, alphaFromLight, 100, 0, 3, 256});
    SpotLight& light = frame.Light();
    ASSERT_FALSE(light.mGeneralPath);
    ASSERT_FALSE(light.LineLit(0));
    frame.ClearOutput();
    std::vector<Value> unused(kWidth, L(1));
    light.RenderLineDefault(0, unused.data());
    const Pix* src = frame.GetScene().mSource.Line(0).pixels;
    const Pix* dst = frame.GetScene().mDestination.Line(0).pixels;
    for (int x = 0; x < kWidth; ++x) {
      ASSERT_EQ(Show(dst[x]), Show(alphaFromLight ? Pix::Transparent : src[x])) << x;
    }
  }
}

// A matte narrower than the lit span lights the columns it lacks with the light's colour.
TEST(SpotLightRowDriver, ANarrowMatteLeavesTheRestToTheLightColour) {
  Scene scene(64, 8);
  LightApplyDataBlock p = Apply();
  p.mLightSource = 2;
  p.mMode = 3;
  p.mColor = FromFloat(1, 0.9, 0.6, 0.3);
  PixWorld narrow(20, 8);
  Fill(narrow, [](int, int) { return FromFloat(1, 0.1, 0.8, 0.4); });
  SpotLightDataBlock s = Spot();
  s.mLightX = 32, s.mLightY = 4, s.mTargetX = 32, s.mTargetY = 4;
  auto light = std::make_unique<SpotLight>(&scene.mHost, scene.mSource, scene.mDestination, narrow, nullptr,
                                           scene.mSettings = s, p, nullptr);
  const int row = 4;
  light->SetLightLimit(row, 10, 30);
  std::vector<Pix> src(64, FromFloat(1, 0.5, 0.5, 0.5)), dst(64);
  std::vector<Value> l(64, L(1));
  light->ApplyLightFromMatte(src.data() + 10, src.data() + 30, dst.data() + 10, l.data() + 10, row);
  for (int x = 10; x < 30; ++x) {
    Pix want;
    if (x < 20) light->ApplyVariableLightMultiply(want, src[size_t(x)], L(1), narrow.Line(row).pixels[x]);
    else light->ApplyGeneralLightMultiply(want, src[size_t(x)], L(1));
    EXPECT_EQ(Show(dst[size_t(x)]), Show(want)) << x;
  }
}

}  // namespace
