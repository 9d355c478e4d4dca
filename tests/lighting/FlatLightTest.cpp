// The flat light against its formulas worked out directly: unlit scaling, the two-sided diffuse
// term, the highlight threshold, field rendering, where the entry points sample the mapping,
// lit composites, and the 8-bit fixed-point rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/queue/QueueTestSupport.h"
#include "lighting/FlatLight.h"

namespace {

using Channel = BuildTraits::Channel;
// Tested with a plain if, so both branches must compile at each depth. The preprocessor is used
// instead where the depths set different fields of the light.
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr double kWhite = double(BuildTraits::kWhite);

Pix Colour(double a, double r, double g, double b) {
  auto c = [](double v) { return kInteger ? Channel(v * kWhite + 0.5) : Channel(v); };
  Pix p;
  p.alpha = c(a), p.red = c(r), p.green = c(g), p.blue = c(b);
  return p;
}

// Lets a test switch field rendering on and off between two calls on the same light.
class FieldHost : public ScriptedHost {
 public:
  bool GetFieldRendering() override { return mFields; }
  bool mFields = false;
};

// A plane whose pixel positions map to (second, first, 0) and which records the last position.
class TestFlatLight : public FlatLight {
 public:
  using FlatLight::FlatLight;
  Vector3 MapPosition(float first, float second) const override {
    mMapped[0] = first, mMapped[1] = second;
    return Vector3{second, first, 0.0f};
  }
  // Mutable because MapPosition is const. Index 0 holds the vertical position and index 1 the
  // horizontal one, the order in which the entry points take them.
  mutable float mMapped[2] = {-1.0f, -1.0f};
};

const Vector3 kUp{0.0f, 0.0f, 1.0f};

// 65536 x k/100 at knot k: the highlight grows with the cosine.
std::vector<int32_t> LinearTable() {
  // The division truncates: knot 80 holds 52428, and knot 100 holds exactly 65536. Expected values
  // read the table itself, so they carry the same truncation.
  std::vector<int32_t> t(FlatLight::kSpecularKnots);
  for (int k = 0; k < FlatLight::kSpecularKnots; ++k) t[size_t(k)] = k * 65536 / 100;
  return t;
}

class FlatLightTest : public ::testing::Test {
 protected:
  TestFlatLight mLight{&mHost};
  FieldHost mHost;
  std::vector<int32_t> mTable = LinearTable();

  void SetUp() override {
    // The light is given bare pointers to the normal and the table. Whatever a test puts in their
    // place must stay alive, and the vector must not be resized, while the light is used.
    mLight.mNormal = &kUp;
    mLight.mSpecularTable = mTable.data();
  }

  // Works on a copy, so the caller can compare the result with its input. The row comes before the
  // column: Lit(in, 0, 3) lights the point (3, 0, 0).
  Pix Lit(Pix p, float y, float x) const {
    mLight.ProcessComposite(p, y, x);
    return p;
  }

  // Diffuse alone at full amount with no ambient: the channel times |cos|.
  void DiffuseOnly() {
    mLight.mDiffuseOn = true;
#if defined(KRV_BUILD_8BIT)
    // The diffuse product is shifted right by 8, so 256 stands for a factor of 1.
    mLight.mDiffuseIntensity = 256;
    mLight.mAmbientMultiplier = 0;
#else
    mLight.mDiffuseAmount = 1.0f;
    mLight.mAmbient = 0.0f;
#endif
  }
};

TEST_F(FlatLightTest, AnUnlitPlaneIsScaledByTheAmbientAndKeepsItsAlpha) {
  mLight.mUnlit = true;
  mLight.mNormal = nullptr;  // unlit needs no normal
#if defined(KRV_BUILD_8BIT)
  // 128 / 256 is one half, the same factor as the 0.5 of the other depths.
  mLight.mAmbientMultiplier = 128;
#else
  mLight.mAmbient = 0.5f;
#endif
  const Pix in = Colour(1, 0.5, 0.25, 0.1);
  Pix want = in;
  if (kInteger) {
    // Halves are truncated, not rounded: in the 16-bit build blue 3277 gives 1638.
    want.red = Channel(in.red / 2), want.green = Channel(in.green / 2), want.blue = Channel(in.blue / 2);
  } else {
    want = Colour(1, 0.25, 0.125, 0.05);
  }
  // The three entry points must agree on an unlit plane. Each starts from a fresh copy, because
  // they change the pixel in place.
  for (int entry = 0; entry < 3; ++entry) {
    Pix p = in;
    if (entry == 0) mLight.Process(p, 1, 1, 1, 1);
    if (entry == 1) mLight.ProcessDraft(p, 1, 1);
    if (entry == 2) mLight.ProcessComposite(p, 1, 1);
    EXPECT_EQ(p.alpha, want.alpha);
    EXPECT_EQ(p.red, want.red) << entry;
    EXPECT_EQ(p.green, want.green) << entry;
    EXPECT_EQ(p.blue, want.blue) << entry;
  }
}

TEST_F(FlatLightTest, WithoutANormalOrAnyTermNothingChanges) {
  DiffuseOnly();
  mLight.mSpecularOn = true;
  mLight.mLightPosition = {0, 0, -10};
  const Pix in = Colour(0.5, 0.5, 0.25, 0.75);
  // Both terms are on here, so the missing normal alone has to stop the lighting.
  mLight.mNormal = nullptr;
  Pix p = Lit(in, 3, 4);
  EXPECT_EQ(p.red, in.red);
  EXPECT_EQ(p.green, in.green);
  EXPECT_EQ(p.blue, in.blue);
  // The normal comes back before the switches go off, so this half depends on the switches alone.
  mLight.mNormal = &kUp;
  mLight.mDiffuseOn = mLight.mSpecularOn = false;
  EXPECT_FALSE(mLight.IsOn());
  p = Lit(in, 3, 4);
  EXPECT_EQ(p.red, in.red);
  EXPECT_EQ(p.blue, in.blue);
}

// The light lies 3 across and 4 away from the point, at distance 5, so the cosine against the
// normal is 4/5 on one side and -4/5 on the other. Equal results show that the sign is dropped.
TEST_F(FlatLightTest, DiffuseIsTheAbsoluteCosineOnBothSidesOfThePlane) {
  DiffuseOnly();
  const Pix in = Colour(1, 1, 0.5, 0.25);
  // The point (x 3, y 0) seen from (0, 0, -4) and from its mirror (0, 0, 4): cos 0.8.
  mLight.mLightPosition = {0, 0, -4};
  const Pix front = Lit(in, 0, 3);
  mLight.mLightPosition = {0, 0, 4};
  const Pix behind = Lit(in, 0, 3);
  EXPECT_EQ(front.red, behind.red);
  EXPECT_EQ(front.green, behind.green);
  EXPECT_EQ(front.blue, behind.blue);
  if (kInteger) {
    // 8-bit: h = trunc(0.8 x 256) = 204, (204 x v) >> 8; 16-bit: trunc(0.8 x v).
    const double scale = BuildTraits::kWhite == 255 ? 204.0 / 256.0 : 0.8;
    // In 8 bits, red 255 gives 255 x 204 / 256 = 203.2, stored as 203. In 16 bits, 32768 x 0.8 =
    // 26214.4 is stored as 26214.
    EXPECT_EQ(front.red, Channel(std::floor(double(in.red) * scale)));
    EXPECT_EQ(front.blue, Channel(std::floor(double(in.blue) * scale + 1e-4)));
  } else {
    EXPECT_NEAR(front.red, 0.8, 1e-6);
    EXPECT_NEAR(front.blue, 0.2, 1e-6);
  }
  EXPECT_EQ(front.alpha, in.alpha);
}

TEST_F(FlatLightTest, WithFieldsVerticalDistancesCountDouble) {
  DiffuseOnly();
  const Pix in = Colour(1, 1, 1, 1);
  mHost.mFields = true;
  mLight.mLightPosition = {0, 1.5f, -4};  // y offset 1.5 doubled to 3: cos 0.8
  const Pix fields = Lit(in, 0, 0);
  mHost.mFields = false;
  // Without fields the offset of 3 is given directly. It points the other way, which leaves the
  // distance and so the cosine unchanged.
  mLight.mLightPosition = {0, -3, -4};
  const Pix frame = Lit(in, 0, 0);
  EXPECT_EQ(fields.red, frame.red);
  mLight.mLightPosition = {0, 1.5f, -4};
  // Undoubled, the 1.5 offset gives 4 / sqrt(1.5² + 4²), about 0.94 and not 0.8. The match above
  // therefore comes from the doubling.
  EXPECT_NE(Lit(in, 0, 0).red, frame.red);
}

// Process takes each start followed by its extent, and the sample offset is added before half the
// extent: 10 + 0.25 + 4/2 = 12.25 and 20 - 1 + 2/2 = 20. Draft gets no extents and adds the offset
// alone.
TEST_F(FlatLightTest, ProcessSamplesTheAreaCentreAndDraftItsCorner) {
  mLight.mSampleOffset[0] = 0.25f;
  mLight.mSampleOffset[1] = -1.0f;
  DiffuseOnly();
  Pix p = Colour(1, 1, 1, 1);
  mLight.Process(p, 10, 4, 20, 2);
  EXPECT_FLOAT_EQ(mLight.mMapped[0], 10 + 0.25f + 2);
  EXPECT_FLOAT_EQ(mLight.mMapped[1], 20 - 1.0f + 1);
  mLight.ProcessDraft(p, 10, 20);
  EXPECT_FLOAT_EQ(mLight.mMapped[0], 10.25f);
  EXPECT_FLOAT_EQ(mLight.mMapped[1], 19.0f);
}

#if !defined(KRV_BUILD_8BIT)
// Light and eye stand straight over the point, so the cosine is 1, and with a table of ones the
// highlight equals the specular amount. Ambient 1 leaves the channel itself unscaled, so the
// difference from the input is the highlight. The limit of two applies before the light colour: at
// 2.01 green still receives 1.005.
TEST_F(FlatLightTest, AHighlightOfTwoOrLessAddsNothing) {
  std::vector<int32_t> flat(FlatLight::kSpecularKnots, 65536);  // table value 1 everywhere
  mLight.mSpecularTable = flat.data();
  mLight.mSpecularOn = true;
  mLight.mAmbient = 1.0f;
  mLight.mLightColour[1] = 0.5f;
  mLight.mLightPosition = {0, 0, -4};
  mLight.mEyePosition = {0, 0, -4};
  const Pix in = Colour(1, 0.25, 0.25, 0.25);
  struct Case {
    float amount;
    double add;  // to each channel, times the light colour
  } cases[] = {{2.0f, 0.0}, {1.0f, 0.0}, {2.01f, 2.01}};
  for (const Case& c : cases) {
    mLight.mSpecularAmount = c.amount;
    const Pix p = Lit(in, 0, 0);
    if (kInteger) {
      // In 16 bits, red 8192 + 2.01 truncates to 8194, while green 8192 + 1.005 becomes 8193.
      EXPECT_EQ(p.red, Channel(std::min(32768.0, std::floor(in.red + c.add)))) << c.amount;
      EXPECT_EQ(p.green, Channel(std::floor(in.green + 0.5 * c.add))) << c.amount;
    } else {
      // Float channels are not capped at white: the last case expects red 2.26.
      EXPECT_NEAR(p.red, 0.25 + c.add, 1e-6) << c.amount;
      EXPECT_NEAR(p.green, 0.25 + 0.5 * c.add, 1e-6) << c.amount;
    }
  }
}

// Diffuse and specular together against the formula in double precision, with the table
// interpolated between knots.
TEST_F(FlatLightTest, DiffuseAndSpecularFollowTheFormula) {
  mLight.mDiffuseOn = mLight.mSpecularOn = true;
  const float unit = kInteger ? 32768.0f : 1.0f;
  mLight.mDiffuseAmount = 0.75f;
  // Both depths need a highlight well over the threshold of two, in channel units: about 2749 of
  // 32768 in 16 bits and about 8.4 in float.
  const double specularAmount = kInteger ? 0.1 * unit : 10.0;
  mLight.mSpecularAmount = float(specularAmount);
  mLight.mAmbient = 0.25f;
  mLight.mLightColour[0] = 1.0f, mLight.mLightColour[1] = 0.5f, mLight.mLightColour[2] = 0.0f;
  mLight.mLightPosition = {0, 0, -2};
  mLight.mEyePosition = {5, 2, -7};
  const Pix in = Colour(1, 0.5, 0.5, 0.5);
  const Pix p = Lit(in, 1, 1);  // the point (1, 1, 0)
  // These run from the light and from the eye to the point: (1, 1, 0) - (5, 2, -7) = (-4, -1, 7).
  // The normal is (0, 0, 1), so each cosine is the z part divided by the length.
  const double v[3] = {1, 1, 2}, e[3] = {-4, -1, 7};
  const double lv = std::sqrt(6.0), le = std::sqrt(66.0);
  const double d = 2.0 / lv * 0.75;
  // The specular cosine is the mean of the two cosines, (0.816 + 0.862) / 2 = 0.839, not that of a
  // normalised half vector.
  const double c = (v[2] / lv + e[2] / le) * 0.5;
  // Table position in 16.16. 83.907 splits into knot 83 and, from the top 8 fraction bits, 232/256
  // of the way to knot 84.
  const double index = std::floor(100 * c * 65536);
  const int k = int(index) >> 16, f = (int(index) >> 8) & 255;
  const double t = mTable[size_t(k)] + std::floor((mTable[size_t(k) + 1] - mTable[size_t(k)]) * f / 256.0);
  const double s = t / 65536 * specularAmount;
  const double lc[3] = {1, 0.5, 0};
  const Channel got[3] = {p.red, p.green, p.blue};
  for (int i = 0; i < 3; ++i) {
    // Blue has light colour 0, so neither term reaches it and a quarter of the input remains.
    const double want = (0.25 + d * lc[i]) * double(in.red) + lc[i] * s;
    if (kInteger)
      EXPECT_NEAR(double(got[i]), std::min(32768.0, std::floor(want)), 1.0) << i;
    else
      EXPECT_NEAR(got[i], want, 1e-4) << i;
  }
}
#endif

#if defined(KRV_BUILD_8BIT)
// Each row of the fixed-point colour table, for the point (3, 0, 0) lit from (0, 0, -4) and
// seen from (6, 0, -4): diffuse cosine 0.8, specular cosine 0.8, table knot 80.
TEST_F(FlatLightTest, EightBitRowsFollowTheFixedPointTable) {
  mLight.mLightPosition = {0, 0, -4};
  mLight.mEyePosition = {6, 0, -4};
  mLight.mDiffuseIntensity = 200;  // h = trunc(0.8 x 200) = 160
  mLight.mSpecularIntensity = 64;  // S = (T[80] x 64) >> 16 = 51
  // The two ambient fields hold different values on purpose, so a row that reads the wrong one
  // fails. Rows with h x c use this one, the last row uses neither, and the others use the
  // multiplier.
  mLight.mAmbient = 16384;          // 0.25 in 16.16
  mLight.mAmbientMultiplier = 96;   // 0.375 in 8.8
  mLight.mLightColour[0] = 255, mLight.mLightColour[1] = 100, mLight.mLightColour[2] = 0;
  const int64_t h = 160, S = (int64_t(mTable[80]) * 64) >> 16;
  const Pix in = Colour(0.5, 0.5, 0.2, 1.0);
  const int64_t value[3] = {in.red, in.green, in.blue};
  struct Row {
    // The switches that select a formula. The last one separates the two rows with uncoloured
    // specular and no diffuse.
    bool diffuse, specular, coloured, adds;
    // Gives the value before clamping. A plain function pointer takes lambdas without captures, so
    // h and S are passed in as arguments. For red 128 the first row gives ((16384 + 160 x 255) x
    // 128) >> 16 = 111.
    int64_t (*want)(int64_t v, int64_t c, int64_t h, int64_t s);
  } rows[] = {
      {true, false, true, false, [](int64_t v, int64_t c, int64_t h, int64_t) { return ((16384 + h * c) * v) >> 16; }},
      {true, false, false, false, [](int64_t v, int64_t, int64_t h, int64_t) { return ((h + 96) * v) >> 8; }},
      {true, true, true, false,
       [](int64_t v, int64_t c, int64_t h, int64_t s) { return ((16384 + h * c) * v + (s << 8) * c) >> 16; }},
      {true, true, false, false,
       [](int64_t v, int64_t c, int64_t h, int64_t s) { return ((16384 + h * c) * v + (s << 16)) >> 16; }},
      {false, true, true, false, [](int64_t v, int64_t c, int64_t, int64_t s) { return (c * s + v * 96) >> 8; }},
      {false, true, false, true, [](int64_t v, int64_t, int64_t, int64_t s) { return ((s << 8) + v * 96) >> 8; }},
      {false, true, false, false, [](int64_t v, int64_t, int64_t, int64_t s) { return v + s; }},
  };
  int row = 0;
  for (const Row& r : rows) {
    mLight.mDiffuseOn = r.diffuse, mLight.mSpecularOn = r.specular;
    mLight.mColouredLight = r.coloured, mLight.mSpecularAdds = r.adds;
    const Pix p = Lit(in, 0, 3);
    const Channel got[3] = {p.red, p.green, p.blue};
    for (int i = 0; i < 3; ++i) {
      // The last row needs the clamp: blue 255 + 51 = 306 is stored as 255.
      const int64_t want = std::min<int64_t>(255, r.want(value[i], mLight.mLightColour[i], h, S));
      EXPECT_EQ(got[i], want) << "row " << row << " channel " << i;
    }
    EXPECT_EQ(p.alpha, in.alpha);
    ++row;
  }
}

TEST_F(FlatLightTest, EightBitSpecularCosinesAboveOneReadTheLastKnot) {
  // A normal of length 2 doubles the cosine; the table holds exactly 101 knots.
  const Vector3 tall{0, 0, 2};
  mLight.mNormal = &tall;
  std::vector<int32_t> table(FlatLight::kSpecularKnots, 0);
  // A cosine of 2 would point to knot 200, past the table's end. Only the last knot is not zero,
  // so the added (8192 x 256) >> 16 = 32 shows that the index was held at 100.
  table[100] = 65536 / 8;
  mLight.mSpecularTable = table.data();
  mLight.mSpecularOn = true;
  mLight.mSpecularIntensity = 256;  // S = 32
  mLight.mLightPosition = {0, 0, -4};
  mLight.mEyePosition = {0, 0, -4};
  const Pix p = Lit(Colour(1, 0.5, 0, 1), 0, 0);
  EXPECT_EQ(p.red, 128 + 32);
  EXPECT_EQ(p.green, 32);
  EXPECT_EQ(p.blue, 255);
}

TEST_F(FlatLightTest, EightBitUnlitFactorIsClampedToAByte) {
  mLight.mUnlit = true;
  // 512 in 8.8 doubles the channel. Green 191 would become 382 and stops at 255, while red 64
  // reaches 128 unclamped.
  mLight.mAmbientMultiplier = 512;
  const Pix p = Lit(Colour(1, 0.25, 0.75, 0), 0, 0);
  EXPECT_EQ(p.red, (64 * 512) >> 8);
  EXPECT_EQ(p.green, 255);
  EXPECT_EQ(p.blue, 0);
}
#endif

// Settings that are not numbers or past every range light without overflow: NaN factors give 0.
TEST_F(FlatLightTest, NotANumberAndHugeSettingsStayInRange) {
  mLight.mDiffuseOn = mLight.mSpecularOn = true;
  const float nan = std::nanf("");
  // Squaring 1e30 overflows a float to infinity, so the huge positions strain the vector lengths
  // as well as the factors.
  for (float bad : {nan, 1e30f, -1e30f}) {
    mLight.mLightPosition = {bad, 0, bad};
    mLight.mEyePosition = {0, bad, 1};
#if defined(KRV_BUILD_8BIT)
    mLight.mDiffuseIntensity = 0xFFFFFFFFu;
    mLight.mSpecularIntensity = INT32_MAX;
    mLight.mAmbient = INT32_MIN;
#else
    mLight.mDiffuseAmount = bad;
    mLight.mSpecularAmount = bad;
    mLight.mAmbient = bad;
#endif
    Pix p = Lit(Colour(1, 0.5, 0.5, 0.5), 2, 2);
    // The float build compares nothing here; its calls only have to return.
    if (kInteger) {
      EXPECT_LE(double(p.red), kWhite <= 255 ? 255.0 : 32768.0);
      // 8-bit: the most negative ambient; 16-bit: a NaN product reads 0.
      if (std::isnan(bad)) {
        EXPECT_EQ(p.red, 0);
      }
    }
    mLight.mUnlit = true;
    p = Lit(Colour(1, 0.5, 0.5, 0.5), 2, 2);
    // Reset so that the next value in the loop goes through the lit path first.
    mLight.mUnlit = false;
    if (kInteger) {
      EXPECT_LE(double(p.green), 32768.0);
    }
  }
}

TEST_F(FlatLightTest, ACompositeWithAFlatLightLightsEachPixel) {
  PixWorld src(3, 2), dst(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.Line(y).pixels[x] = Colour(1, 1, 0.5, 0.25);
  const ShortRect box = src.Box();
  DiffuseOnly();
  mLight.mLightPosition = {0, 0, -4};
  src.Composite(dst, nullptr, box, box, 256.0f, &mLight);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // Composite has to pass each pixel's own row and column to the light, so the expected value
      // is lit at that same position.
      const Pix want = Lit(src.Line(y).pixels[x], float(y), float(x));
      const Pix got = dst.Line(y).pixels[x];
      EXPECT_EQ(got.red, want.red) << y << "," << x;
      EXPECT_EQ(got.green, want.green);
      EXPECT_EQ(got.alpha, BuildTraits::kWhite);
    }
  // Checks that the light acted at all. At column 2, row 1 the cosine is 4 / sqrt(21), about 0.87,
  // so red must drop below white.
  EXPECT_NE(dst.Line(1).pixels[2].red, src.Line(1).pixels[2].red) << "off the light's foot the plane darkens";

  // No switch set, or no light: plain compositing.
  mLight.mDiffuseOn = false;
  for (FlatLight* light : {static_cast<FlatLight*>(&mLight), static_cast<FlatLight*>(nullptr)}) {
    // A new destination for each case, so no earlier result can satisfy the checks.
    PixWorld plain(3, 2);
    src.Composite(plain, nullptr, box, box, 256.0f, light);
    EXPECT_EQ(plain.Line(1).pixels[2].red, src.Line(1).pixels[2].red);
    EXPECT_EQ(plain.Line(1).pixels[2].blue, src.Line(1).pixels[2].blue);
  }
}

}  // namespace
