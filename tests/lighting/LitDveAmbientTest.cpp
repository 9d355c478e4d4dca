#include <gtest/gtest.h>

#include <algorithm>

#include "LitDveSupport.h"

using namespace litdve;
using namespace resampletest;

namespace {

constexpr int kW = 48, kH = 36;

struct ServicesScope {
  ~ServicesScope() { GetDVEServices().createLighting = nullptr; }
};

PixWorld Render(LitScene& s, const PixWorld& source, bool lighting) {
  ServicesScope scope;
  if (lighting) InstallDVELighting();
  else GetDVEServices().createLighting = nullptr;
  PixWorld dest(kW, kH);
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  dve.DrawDVE(source, false, kFaceFlipNone, nullptr);
  return dest;
}

void TurnAndShrink(LitScene& s) {
  s.SetFloat(Matrix4::kRotationY, 30);
  s.SetFloat(DVE::kScaleX, 80);
  s.SetFloat(DVE::kScaleY, 80);
}

// With no light counted the lit resampler is the plain one, bit for bit.
TEST(LitDveAmbient, WithoutLightsTheRenderIsUnchanged) {
  PixWorld source(kW, kH);
  FillRandom(source, 12);
  for (bool turned : {false, true}) {
    SCOPED_TRACE(turned);
    LitScene s(kW, kH);
    if (turned) TurnAndShrink(s);
    else s.SetFloat(DVE::kScaleX, 75);
    const PixWorld lit = Render(s, source, true), plain = Render(s, source, false);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_TRUE(Same(At(lit, x, y), At(plain, x, y))) << x << "," << y;
  }
}

// An ambient of 40 with every light off builds one light that only darkens: each pixel is the
// unlit one's colour × 0.4 with its alpha ((c · 102) >> 8 in the integer builds).
TEST(LitDveAmbient, AnAmbientBelowFullDarkensEveryPixel) {
  PixWorld source(kW, kH);
  FillRandom(source, 13);
  LitScene dark(kW, kH, 40), plain(kW, kH);
  TurnAndShrink(dark);
  TurnAndShrink(plain);
  const PixWorld lit = Render(dark, source, true), unlit = Render(plain, source, true);
  int drawn = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Pix& u = At(unlit, x, y);
      const Pix& l = At(lit, x, y);
      drawn += u.alpha != 0;
      ASSERT_EQ(l.alpha, u.alpha) << x << "," << y;
      for (auto channel : {&Pix::red, &Pix::green, &Pix::blue}) {
        if constexpr (BuildTraits::kIsInteger) {
          ASSERT_EQ(l.*channel, (int64_t(u.*channel) * 102) >> 8) << x << "," << y;
        } else {
          ASSERT_NEAR(l.*channel, u.*channel * 0.4f, 1e-6f) << x << "," << y;
        }
      }
    }
  EXPECT_GT(drawn, 500);
}

// Light 0 lights the resampled line through the General family, which lets Add go beyond full;
// a later light is laid over it through the SecondLayer family, which limits Add to full.
TEST(LitDveAmbient, AddBeyondFullOnlyForTheFirstLight) {
  if (BuildTraits::kIsInteger) GTEST_SKIP() << "integer channels cannot pass full";
  PixWorld source(kW, kH);
  FillWith(source, MakePixel(1, 0.7, 0.7, 0.7));
  LightSetup add;
  add.mode = 12;  // Add
  add.colour = 0xFFB3B3B3;  // opaque grey 0.7
  LightSetup elsewhere;  // a light whose cone stays in a corner
  elsewhere.x = elsewhere.aimX = 0.1f;
  elsewhere.y = elsewhere.aimY = 0.1f;
  elsewhere.cone = 5;
  elsewhere.height = 0.1f;
  LitScene first(kW, kH, 99), second(kW, kH, 99);  // an ambient below 100 takes the general path
  SetLight(first, 0, add);
  SetLight(first, 1, elsewhere);
  SetLight(second, 0, elsewhere);
  SetLight(second, 1, add);
  const PixWorld a = Render(first, source, true), b = Render(second, source, true);
  float firstMax = 0, secondMax = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      firstMax = std::max(firstMax, float(At(a, x, y).red));
      secondMax = std::max(secondMax, float(At(b, x, y).red));
    }
  EXPECT_GT(firstMax, 1.2f);
  EXPECT_LE(secondMax, 1.0f);
  EXPECT_GT(secondMax, 0.9f);
}

}  // namespace
