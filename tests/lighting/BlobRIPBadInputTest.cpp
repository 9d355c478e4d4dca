// Damaged input through every shader: heights and settings that are not numbers, infinite or
// huge give defined pixels at the cost of ordinary ones; a source smaller than the image is read
// only where it has pixels; images of one pixel or none render.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "BlobRIPReference.h"
#include "lighting/BlobRIP.h"
#include "resample/area/AreaResample.h"

namespace {

using namespace blobtest;

constexpr float kInf = std::numeric_limits<float>::infinity();
// std::nanf is not a constant expression, so this value is const where its neighbour is constexpr.
const float kNaN = std::nanf("");

// Channel divides by the build's white level, so one range of 0 to 1 serves integer and float
// pixels alike. The isfinite test has to stay: both comparisons are false for NaN, which would
// otherwise pass as defined.
bool Defined(const Pix& p) {
  for (int c = 0; c < 4; ++c) {
    const double v = Channel(p, c);
    if (!std::isfinite(v) || v < 0.0 || v > 1.0) return false;
  }
  return true;
}

// Compares bits, not values: in a float build 0.0 and -0.0 count as different, while two NaNs with
// the same bits count as equal.
bool Same(const Pix& a, const Pix& b) { return std::memcmp(&a, &b, sizeof(Pix)) == 0; }

// Every shader at one pixel with the given heights; the host-light path is not involved.
void ExpectDefinedEverywhere(BlobRIP& shader, const PixWorld& a, const PixWorld& b, float h0, float h1, float h2,
                             int x, int y, float zN, const char* what) {
  // Reads both worlds at (x, y) unchecked, so the caller must pick a pixel that lies inside each
  // of them. The second world's pixel goes to the transition shader alone.
  const Pix pa = a.Line(y).pixels[x], pb = b.Line(y).pixels[x];
  Pix out;
  shader.BlobRIPRender(&h0, &h1, &h2, x, y, &pa, &out, zN, 1.0f, 1.0f, 0.0f, 1.0f, true);
  EXPECT_TRUE(Defined(out)) << what << " current";
  shader.BlobRIPRenderCompatibility(&h0, &h1, &h2, x, y, &pa, &out, zN, -1.0f, 1.0f, 0.5f, 1.0f, true, 1.0f, 1.0f,
                                    true);
  EXPECT_TRUE(Defined(out)) << what << " compatibility";
  shader.BlobRIPRenderDuruzududoCompatibility(&h0, &h1, &h2, x, y, &pa, &out, zN, 1.0f, 1.0f, 0.0f, 1.0f, true,
                                              1.0f, 1.0f);
  EXPECT_TRUE(Defined(out)) << what << " duruzududo";
  shader.BlobRIPTransitionRender(&h0, &h1, &h2, x, y, &pa, &pb, &out, zN);
  EXPECT_TRUE(Defined(out)) << what << " transition";
}

TEST(BlobRIPBadInput, HeightsAndRefractionBeyondReasonGiveDefinedPixels) {
  const int w = 23, h = 17;
  // Swapping the coordinates gives the second world other colours than the first at the same
  // place, so the transition has two distinct pictures to work on.
  const PixWorld a = MakeWorld(w, h, Picture), b = MakeWorld(w, h, [](int x, int y) { return Picture(y, x); });
  AreaResample ra(nullptr, a, true), rb(nullptr, b, true);
  const float values[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, 0.5f};
  // The loops make 2 x 2 x 4 settings with 6 x 6 x 6 x 3 inputs each: 10368 calls of the helper
  // and, at four shaders a call, 41472 pixels.
  for (bool area : {false, true})
    for (bool cutOut : {false, true})
      for (float refraction : {7.0f, 1e30f, -kInf, kNaN}) {
        KRVLightParams p = OverheadLight(0.5f, 0.8f, 1.0f, 0.02f, 50.0f, 5.0f);
        p.mLightType = 1;
        p.mLightVector = {10.0f, 5.0f, 30.0f};
        KRVLight light(p);
        BlobRIP shader(&a, &a, &b, &light, &ra, &rb, area, refraction, cutOut, 0.25f, 1.0f, 1.0f, nullptr);
        // The triples matter as much as the single values: two equal infinities subtract to NaN,
        // and 1e30 against -1e30 gives 2e30, whose square overflows a float.
        for (float h0 : values)
          for (float h1 : values)
            for (float h2 : values)
              for (float zN : {1.0f, 0.0f, kNaN})
                ExpectDefinedEverywhere(shader, a, b, h0, h1, h2, 11, 8, zN, area ? "area" : "nearest");
      }
}

// A normal that is not finite faces the viewer: no refraction and the flat field's light; an
// offset that is not finite moves nothing.
TEST(BlobRIPBadInput, HeightsThatAreNotNumbersLightAsAFlatField) {
  const PixWorld a = MakeWorld(9, 9, Picture);
  // Noise is 0 here because the one light serves every call of shade below; a noise sequence
  // moving on between two calls could make their pixels differ in bits.
  KRVLightParams p = OverheadLight(0.5f, 0.8f, 1.0f, 0.05f, 50.0f, 0.0f);
  KRVLight light(p);
  const auto shade = [&](float refraction, float h0, float h1, bool older) {
    BlobRIP shader(&a, &a, &light, nullptr, false, refraction, false, 0.0f, 1.0f, 1.0f, nullptr);
    const float h2 = 0.0f;
    const Pix here = a.Line(4).pixels[3];
    Pix out;
    if (older)
      shader.BlobRIPRenderCompatibility(&h0, &h1, &h2, 3, 4, &here, &out, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, false, 1.0f,
                                        1.0f, false);
    else
      shader.BlobRIPRender(&h0, &h1, &h2, 3, 4, &here, &out, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, false);
    return out;
  };
  for (bool older : {false, true}) {
    // The reference has equal heights, so its slope is zero, but keeps the refraction of 6 used
    // for the bad heights; the height h0 is then the one thing that changes.
    const Pix flat = shade(6.0f, 0.0f, 0.0f, older);
    for (float bad : {kNaN, kInf, -kInf})
      EXPECT_TRUE(Same(flat, shade(6.0f, bad, 0.0f, older))) << bad << " older " << older;
    // Slope 1: a finite normal, an offset that is not finite.
    const Pix still = shade(0.0f, 0.0f, 1.0f, older);
    // The heights match those of the reference, so the light is the same and only a moved source
    // pixel could make a difference.
    for (float refraction : {kNaN, kInf})
      EXPECT_TRUE(Same(still, shade(refraction, 0.0f, 1.0f, older))) << refraction;
  }
}

TEST(BlobRIPBadInput, LightSettingsBeyondReasonGiveDefinedPixels) {
  const PixWorld a = MakeWorld(9, 9, Picture);
  for (float v : {kNaN, kInf, -kInf, 1e30f, -1e30f}) {
    // OverheadLight also derives mAmbientFixed from the ambient value, so the damaged number
    // reaches that field too, through TruncateToInt32 in the integer builds.
    KRVLightParams p = OverheadLight(v, v, v, 0.02f, 50.0f, 5.0f);
    // Replaces the power of 50 that OverheadLight computes as 1 / 0.02.
    p.mSpecularPower = v;
    p.mNoiseScale = v;
    p.mLightVector = {v, 0.0f, v};
    KRVLight light(p);
    BlobRIP shader(&a, &a, &a, &light, nullptr, nullptr, false, 3.0f, false, 0.0f, 1.0f, 1.0f, nullptr);
    // Heights and zN are ordinary here, so an undefined pixel points to the light's settings.
    ExpectDefinedEverywhere(shader, a, a, 0.3f, 0.1f, 0.6f, 4, 4, 1.0f, "settings");
  }
}

TEST(BlobRIPBadInput, ASmallerSourceIsReadOnlyWhereItHasPixels) {
  const PixWorld dest(40, 30), source = MakeWorld(10, 8, Picture);
  KRVLightParams p = OverheadLight(1.0f, 0.0f, 0.0f, 0.02f, 50.0f, 0.0f);
  // With the light off and a refraction of 0 the shader should hand back the source pixel itself,
  // which allows the exact comparison below.
  p.mLightOn = false;
  KRVLight light(p);
  BlobRIP shader(&source, &dest, &light, nullptr, false, 0.0f, false, 0.0f, 1.0f, 1.0f, nullptr);
  const float hf = 0.0f;
  // White differs from the black expected outside the source, so returning the pixel passed in
  // would be noticed there.
  const Pix mine = Pix::White;
  // Nearest sampling folds beyond the size less two, 38 by 28 here, so these positions are read
  // unfolded. In steps of 3, x = 9 is the last column inside the source and x = 12 the first
  // outside; for y these are 6 and 9.
  for (int y = 0; y < 28; y += 3)
    for (int x = 0; x < 38; x += 3) {
      Pix out;
      shader.BlobRIPRender(&hf, &hf, &hf, x, y, &mine, &out, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, false);
      const bool inside = x < 10 && y < 8;
      const Pix want = inside ? source.Line(y).pixels[x] : Pix::Black;
      EXPECT_TRUE(Same(out, want)) << x << "," << y;
    }
}

TEST(BlobRIPBadInput, AWideRowOfHugeOffsetsFolds) {
  // Each offset costs one division: with a walk over the spans this row would never end.
  const int w = 3840;
  // Three rows give the shaded row 1 a neighbour on either side.
  const PixWorld source = MakeWorld(w, 3, Picture);
  KRVLightParams p = OverheadLight(1.0f, 0.5f, 1.0f, 0.02f, 50.0f, 5.0f);
  KRVLight light(p);
  AreaResample resample(nullptr, source, true);
  for (bool area : {false, true}) {
    BlobRIP shader(&source, &source, &light, &resample, area, 1e30f, false, 0.0f, 1.0f, 1.0f, nullptr);
    for (int x = 0; x < w; ++x) {
      // h1 runs through -2, -1, 0, 1, 2, so the horizontal difference from h0 takes both signs
      // and, at every fifth pixel, zero, while the vertical one stays at 1.
      const float h0 = 0.0f, h1 = float(x % 5) - 2.0f, h2 = 1.0f;
      Pix out;
      const Pix here = source.Line(1).pixels[x];
      shader.BlobRIPRender(&h0, &h1, &h2, x, 1, &here, &out, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, false);
      // ASSERT ends the test at the first bad pixel instead of reporting up to 3840 of them per
      // sampler.
      ASSERT_TRUE(Defined(out)) << x;
    }
  }
}

TEST(BlobRIPBadInput, ImagesOfOnePixelOrNoneRender) {
  const PixWorld one = MakeWorld(1, 1, Picture), none;
  KRVLightParams p = OverheadLight(1.0f, 0.5f, 1.0f, 0.02f, 50.0f, 5.0f);
  KRVLight light(p);
  // The empty world has no pixel to read, so the input colours below are constants instead of
  // being taken from the world.
  for (const PixWorld* w : {&one, &none})
    for (bool area : {false, true}) {
      AreaResample resample(nullptr, *w, true);
      BlobRIP shader(w, w, w, &light, &resample, &resample, area, 5.0f, false, 0.0f, 1.0f, 1.0f, nullptr);
      const Pix mine = Pix::White, other = Pix::Black;
      const float h0 = 0.5f, h1 = 0.2f, h2 = 0.9f;
      Pix out;
      // Less two pixels, a size of 1 or 0 leaves a span of -1 or -2, so there is nothing to fold
      // into and the pixel passed in must come back bit for bit, even with the light on.
      shader.BlobRIPRender(&h0, &h1, &h2, 0, 0, &mine, &out, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, false);
      EXPECT_TRUE(Same(out, mine));  // too small to fold
      shader.BlobRIPTransitionRender(&h0, &h1, &h2, 0, 0, &mine, &other, &out, 1.0f);
      EXPECT_TRUE(Defined(out));
    }
}

}  // namespace
