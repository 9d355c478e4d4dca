// The optional table of one built-in light per clip row: a table whose entries are all the
// ball's own light draws the same bits as none, and each row's pixels take their noise from
// their own row's light, once per lit pixel, leaving the others alone.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DrawTestSupport.h"
#include "TestLights.h"
#include "draw/raster/TexSphere.h"
#include "draw/raster/TexSphereParams.h"

using namespace drawtest;

namespace {

// A noisy lit ball of radius 10 at (50, 50) in a 100 × 100 image, clipped to rows 35 to 64.
struct NoisyBall {
  PixWorld out{100, 100};
  ShortRect clip{35, 0, 65, 100};
  KRVLightParams settings;
  KRVLight light{settings};
  SDrawTexSphereParams p;
  explicit NoisyBall(int alphaProfile) {
    p.clip = &clip;
    p.destination = &out;
    p.radius = 10;
    p.x = 50;
    p.y = 50;
    p.textureMode = FXDraw::kTextureFlat;
    p.colour = Colour(1, 0.2, 0.4, 0.6);
    p.shadingMode = FXDraw::kShadeBuiltInLight;
    p.shadingAmount = 0.5f;
    p.alphaProfile = alphaProfile;
    p.light = &light;
    SetLightTerms(settings, 0.25f, 0.5f, 0.4f, 0.5f, 1.0f, 0.8f, 0.6f);
    settings.mNoiseScale = 0.2f / 32767.0f;
    light.mSeed = 99;
  }
};

bool SameImage(const PixWorld& a, const PixWorld& b) {
  for (int y = 0; y < a.GetHeight(); ++y)
    if (std::memcmp(a.Line(y).pixels, b.Line(y).pixels, sizeof(Pix) * size_t(a.GetWidth())) != 0) return false;
  return true;
}

uint32_t Advanced(uint32_t state, int steps) {
  for (int i = 0; i < steps; ++i) state = state * 1103515245u + 12345u;
  return state;
}

TEST(TexSphereRowLights, TableOfTheBallsOwnLightDrawsTheSameBits) {
  for (int profile : {0, 1, 3}) {
    SCOPED_TRACE(profile);
    NoisyBall plain(profile), tabled(profile);
    SDrawTexSphere(plain.p);
    std::vector<KRVLight*> table(30, &tabled.light);
    tabled.p.rowLights = table.data();
    SDrawTexSphere(tabled.p);
    EXPECT_TRUE(SameImage(plain.out, tabled.out));
    EXPECT_EQ(plain.light.mSeed, tabled.light.mSeed);
  }
}

TEST(TexSphereRowLights, EachRowStepsItsOwnLightOncePerLitPixel) {
  NoisyBall b(0);
  std::vector<KRVLight> rows(30, b.light);
  std::vector<KRVLight*> table(30);
  for (int i = 0; i < 30; ++i) {
    rows[size_t(i)].mSeed = uint32_t(1000 * i + 5);
    table[size_t(i)] = &rows[size_t(i)];
  }
  b.p.rowLights = table.data();
  SDrawTexSphere(b.p);
  EXPECT_EQ(b.light.mSeed, 99u);  // the ball's own light is not used
  for (int i = 0; i < 30; ++i) {
    const int y = 35 + i;
    int lit = 0;
    for (int x = 0; x < 100; ++x) lit += (x - 50) * (x - 50) + (y - 50) * (y - 50) < 100;
    EXPECT_EQ(rows[size_t(i)].mSeed, Advanced(uint32_t(1000 * i + 5), lit)) << y;
  }
  // A row drawn with the light its table entry started from matches the untabled drawing.
  NoisyBall alone(0);
  alone.clip = ShortRect{50, 0, 51, 100};
  alone.light.mSeed = uint32_t(1000 * 15 + 5);  // row 50's entry
  SDrawTexSphere(alone.p);
  EXPECT_EQ(std::memcmp(alone.out.Line(50).pixels, b.out.Line(50).pixels, sizeof(Pix) * 100), 0);
}

}  // namespace
