// The light values of a row against each pixel worked out directly: the cosine to the cone
// axis looked up in the light's falloff table, the distance in quarter pixels, the incidence
// and the intensity, with the edge light's three cases; and the matte step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "SpotLightFixture.h"
#include "pixelops/processmap/ProcessMap.h"

namespace {

using namespace spotlighttest;
using Value = SpotLight::LightValue;

// Buffers are filled with this marker before a call, so a column the light code leaves alone can
// be told from one it sets to zero.
const Value kUnwritten = Value(12345);

// The double root can land one off for large inputs, because a double keeps only 53 bits. The two
// loops then step it to the exact floor: 15 gives 3, 16 gives 4.
uint32_t Isqrt(uint64_t v) {
  uint64_t r = uint64_t(std::sqrt(double(v)));
  while (r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return uint32_t(r);
}

// The edge member stays 0 unless an edge line is asked for; without one, the edge term is already
// inside light. The falloff is kept so that the gel test can tell the full-light middle from the
// flanks.
struct Expected {
  Value light = 0;
  Value edge = 0;
  SpotLight::FalloffValue falloff = 0;
};

// Pixel (row, x) by the definition, with edge value e.
Expected Direct(const SpotLight& l, int row, int x, double e, bool edgeLine) {
  const float lx = l.LightX(), ly = l.LightY(), h = l.ConicLightHeight();
  const Vector3 axis = l.UnitVectorToLight();
  const float dx = lx - float(x), dy = ly - float(row);
  const float cosine = (dx * axis.x + dy * axis.y + h * axis.z) / std::sqrt(dx * dx + (dy * dy + h * h));
  // A pixel behind the light has a negative cosine and gets no light. Cosine 0.5 reads entry 32768
  // and cosine 1 reads entry 65536, so the table needs at least 65537 entries.
  const SpotLight::FalloffValue f = cosine < 0 ? 0 : l.mFalloffValues[int(cosine * 65536)];
  const float ry = float(row) - ly, cx = float(x) - lx;
  const int32_t n = int32_t(256 * h);
  // Each term is a squared length in quarter pixels, n >> 6 being four times the height. The
  // minimum of 1 keeps d from being zero in the divisions below. With ry 3, cx 0 and height 4 the
  // sum is 144 + 256 = 400, the root is 20 quarter pixels, and d is 1280, which is 5 pixels times
  // 256.
  const uint64_t sum = uint64_t(16 * ry * ry) + uint64_t(16 * cx * cx) + std::max<uint64_t>(uint64_t(n >> 6) * (n >> 6), 1);
  const int64_t d = 64 * int64_t(Isqrt(sum));
  const int64_t hf = l.mHeightFixed;
  // Every branch gives hf / d with 16 fraction bits; as the shift of hf drops by two, d loses two
  // bits as well. For hf 12800 and d 20000 the second branch gives (12800 << 14) / 5000 = 41943.
  // The branches can't be merged into one division, because the bits cut from d change the result
  // and integer builds are compared exactly.
  int64_t q;
  if (d < 16384) q = (hf << 16) / d;
  else if (d < 65536) q = (hf << 14) / (d >> 2);
  else if (d < 262144) q = (hf << 12) / (d >> 4);
  else q = int64_t(float(hf) * 65536.0f / float(d));
  Expected out;
  out.falloff = f;
#if defined(KRV_BUILD_FLOAT)
  // A q of 65536 with intensity 256 gives 2.0, so full intensity straight below the light is twice
  // full light.
  const float cone = 2.0f * (float(q) / 65536.0f) * (l.mIntensity / 256.0f);
  if (!l.mEdgeActive) {
    out.light = f * cone;
  } else if (edgeLine) {
    out.light = f * cone;
    out.edge = float(e) * l.mEdgeGainDiv128 * f * 2.0f;
  } else {
    // Without an edge line the edge term joins the cone term before the falloff is applied, so
    // both fade together towards the rim.
    out.light = (float(e) * l.mEdgeGain * (1.0f / 64) + cone) * f;
  }
#else
  // The uncapped product is kept beside the capped one because the 8-bit sum with the edge term
  // starts from the uncapped value. A q of 65536 with intensity 256 gives 512.
  const uint64_t raw = (uint64_t(q) * l.mIntensity) >> 15;
  const uint64_t v = std::min<uint64_t>(raw, 65535);
  const uint64_t g = uint64_t(double(l.mEdgeGain) * e);
  const uint64_t fv = uint64_t(f);
  if (k8Bit) {
    out.light = Value((v * fv) >> 16);
    if (l.mEdgeActive && edgeLine) out.edge = Value(((g >> 6) * fv) >> 16);
    // Cone and edge are added before the single shift, so the fraction is cut once. Adding two
    // separately shifted values could come out one lower.
    if (l.mEdgeActive && !edgeLine) out.light = Value(((raw + (g >> 6)) * fv) >> 16);
  } else {
    out.light = Value((v * fv) >> 9);
    // The shifts total 22 bits, as in the 8-bit form, but low bits are dropped at other places, so
    // the two forms aren't interchangeable.
    const Value edge = Value(((g >> 8) * (fv >> 3)) >> 11);
    if (l.mEdgeActive && edgeLine) out.edge = edge;
    if (l.mEdgeActive && !edgeLine) out.light += edge;
  }
#endif
  return out;
}

// Integer builds must match to the last bit. Float builds get a relative 1e-6 above 1 and an
// absolute 1e-6 below it, so a want of 4 allows 4e-6.
double Tolerance(double v) { return kInteger ? 0 : 1e-6 * std::max(1.0, std::fabs(v)); }

// Every lit row against the direct values; columns outside the span stay unwritten.
// Returns the number of lit rows.
int CheckRows(SpotLight& light, bool edgeLine, double (*edgeAt)(int, int) = nullptr) {
  const int width = light.mWidth;
  int litRows = 0;
  std::vector<Value> values(static_cast<size_t>(width)), edges(static_cast<size_t>(width));
  for (int row = 0; row < light.mHeight; ++row) {
    if (!light.LineLit(row)) continue;
    ++litRows;
    // Refilled for each row; otherwise values from the row before would look like writes outside
    // this row's span.
    std::fill(values.begin(), values.end(), kUnwritten);
    std::fill(edges.begin(), edges.end(), kUnwritten);
    // Passing null for the edge line selects the case where the edge term is merged into the light
    // values.
    light.MakeLightValues(row, values.data(), edgeLine ? edges.data() : nullptr, nullptr);
    const int first = light.LineFirst(row), end = light.LineEnd(row);
    for (int x = 0; x < width; ++x) {
      if (x < first || x >= end) {
        EXPECT_EQ(values[size_t(x)], kUnwritten) << row << " " << x;
        continue;
      }
      const Expected e = Direct(light, row, x, edgeAt ? edgeAt(row, x) : 0, edgeLine);
      EXPECT_NEAR(double(values[size_t(x)]), double(e.light), Tolerance(e.light)) << "row " << row << " x " << x;
      if (edgeLine && light.mEdgeActive) {
        EXPECT_NEAR(double(edges[size_t(x)]), double(e.edge), Tolerance(e.edge)) << "edge row " << row << " x " << x;
      }
      // Stops at the first bad pixel instead of reporting thousands. HasFailure also sees earlier
      // failures in the same test, so the returned count is then only partial.
      if (::testing::Test::HasFailure()) return litRows;
    }
  }
  return litRows;
}

TEST(SpotLightValues, EveryLitRowMatchesTheDirectValues) {
  Scene scene;
  auto s = Spot(60, 0.3f);
  s.mTargetY = 280;
  s.mTargetX = 420;
  const auto light = scene.Make(s, Apply(200));
  EXPECT_GT(CheckRows(*light, false), 100);
  // A span narrowed to the core: the forward walk stops at once and the core formula fills
  // the rest.
  const int row = 250;
  light->SetLightLimit(row, 395, 405);
  std::vector<Value> values(720, kUnwritten);
  light->MakeLightValues(row, values.data(), nullptr, nullptr);
  for (int x = 395; x < 405; ++x) {
    const double f = double(Direct(*light, row, x, 0, false).light);
    EXPECT_NEAR(double(values[size_t(x)]), f, Tolerance(f)) << x;
  }
  EXPECT_GT(CheckRows(*light, false), 100);
}

TEST(SpotLightValues, ConeTermBelowTheLightAndAtSixtyDegrees) {
  Scene scene;
  auto s = Spot(150, 0.01f);
  s.mLightHeight = 50;
  const auto light = scene.Make(s, Apply(256));
  std::vector<Value> values(720, 0);
  light->MakeLightValues(243, values.data(), nullptr, nullptr);
  EXPECT_NEAR(double(values[360]) / kFullLight, 2.0, 1e-6) << "straight below";
  // The offset is 50 × tan 60° = 86.6, rounded to 87, so column 447. The cosine there is 50 /
  // 100.3 = 0.498, and doubled it is 0.997, which the tolerance of 0.01 admits.
  const int sixty = 360 + int(std::lround(50 * std::tan(M_PI / 3)));
  EXPECT_NEAR(double(values[size_t(sixty)]) / kFullLight, 1.0, 0.01) << "at 60 degrees";

  const auto half = scene.Make(s, Apply(128));
  half->MakeLightValues(243, values.data(), nullptr, nullptr);
  EXPECT_NEAR(double(values[360]) / kFullLight, 1.0, 1e-6);
}

TEST(SpotLightValues, ARingIsDarkBetweenItsInnerEdges) {
  Scene scene;
  const auto light = scene.Make(Spot(60, 0.2f, -0.5f), Apply());
  EXPECT_GT(CheckRows(*light, false), 100);
  std::vector<Value> values(720, kUnwritten);
  light->MakeLightValues(243, values.data(), nullptr, nullptr);
  // The radius is 173.2, so the dark sample lies 17 columns from the centre and the ring samples
  // 103 columns to either side.
  const double radius = 300 * std::tan(30 * M_PI / 180);
  EXPECT_EQ(values[360], Value(0)) << "the dark centre";
  EXPECT_EQ(values[size_t(360 + int(radius * 0.1))], Value(0));
  EXPECT_GT(values[size_t(360 + int(radius * 0.6))], Value(0)) << "the ring";
  EXPECT_GT(values[size_t(360 - int(radius * 0.6))], Value(0));
}

// The pattern changes along both axes, so a swapped or shifted lookup shows. Row 1, column 2 gives
// 13 % 11 = 2, hence 6 in integer builds and 0.1 in float.
double EdgePattern(int row, int x) { return double((row * 7 + x * 3) % 11) * (kInteger ? 3 : 0.05); }

class SpotLightEdgeValues : public ::testing::TestWithParam<bool> {};

TEST_P(SpotLightEdgeValues, EachEdgeCaseMatchesTheDirectValues) {
  const bool edgeLine = GetParam();
  // Intensity 0 removes the cone term and leaves the edge term to be checked alone.
  for (float intensity : {256.0f, 0.0f}) {
    Scene scene(200, 150);
    auto s = Spot(60, 0.4f);
    s.mLightY = 70, s.mLightX = 100, s.mTargetY = 80, s.mTargetX = 90, s.mLightHeight = 100;
    FindEdgesDataBlock edges = EdgesOn();
    const auto light = scene.Make(s, Apply(intensity), &edges);
    ASSERT_TRUE(light->mEdgeActive);
    // The map is overwritten after the light is made, so the expected values rest on the known
    // pattern and not on edge detection.
    auto* map = const_cast<ProcessMap*>(light->EdgeMap());
    ASSERT_NE(map, nullptr);
    for (int r = 0; r < 150; ++r)
      for (int x = 0; x < 200; ++x) map->Set(r, x, MapCell(EdgePattern(r, x)));
    EXPECT_GT(CheckRows(*light, edgeLine, EdgePattern), 50) << intensity;
    if (intensity == 0 && edgeLine) {
      std::vector<Value> values(200, kUnwritten), edge(200, kUnwritten);
      light->MakeLightValues(70, values.data(), edge.data(), nullptr);
      EXPECT_EQ(values[100], Value(0)) << "no light";
      // The pattern at row 70, column 101 is 793 % 11 = 1, so the edge input here is not zero.
      EXPECT_GT(edge[101], Value(0)) << "edge values are still written";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutEdgeLine, SpotLightEdgeValues, ::testing::Bool());

// A half-grey gel halves every light value; the edge values halve on the flanks, where the
// falloff is below full, and stay whole in the full-light middle.
TEST(SpotLightValues, AGelScalesTheLightButNotTheMiddlesEdgeValues) {
  Scene scene(200, 150);
  Pix grey{};
  grey.alpha = BuildTraits::kWhite;
  grey.red = grey.green = grey.blue = kInteger ? BuildTraits::Channel(k8Bit ? 128 : 16384) : BuildTraits::Channel(0.5f);
  scene.mGel.Fill(scene.mGel.Box(), grey);
  auto s = Spot(60, 0.4f);
  s.mLightY = 70, s.mLightX = 100, s.mTargetY = 80, s.mTargetX = 90, s.mLightHeight = 100;
  FindEdgesDataBlock edges = EdgesOn();
  auto p = Apply(256);
  p.mLightSource = 3;
  const auto light = scene.Make(s, p, &edges);
  ASSERT_TRUE(light->mEdgeActive);
  auto* map = const_cast<ProcessMap*>(light->EdgeMap());
  ASSERT_NE(map, nullptr);
  for (int r = 0; r < 150; ++r)
    for (int x = 0; x < 200; ++x) map->Set(r, x, MapCell(EdgePattern(r, x)));
  // The gel's half is taken once from a 16.16 falloff in the integer builds.
  const double slack = kInteger ? 1 + kFullLight / 256 : 0;
  auto near = [slack](Value got, double want) { return std::fabs(double(got) - want) <= slack + Tolerance(want); };
  std::vector<Value> values(200), edge(200);
  int middle = 0, flank = 0;
  for (int row = 0; row < 150; ++row) {
    if (!light->LineLit(row)) continue;
    light->MakeLightValues(row, values.data(), edge.data(), nullptr);
    for (int x = light->LineFirst(row); x < light->LineEnd(row); ++x) {
      if (light->GelPixel(row, x).alpha != BuildTraits::kWhite) continue;  // off the gel
      // Direct knows nothing of the gel, so the halving is applied to its result below.
      const Expected plain = Direct(*light, row, x, EdgePattern(row, x), true);
      ASSERT_TRUE(near(values[size_t(x)], double(plain.light) / 2)) << row << "," << x << ": " << values[size_t(x)];
      if (plain.falloff == SpotLight::FalloffValue(kFullFalloff)) {
        // Only pixels with a positive edge value count, since at zero a halved and a whole value
        // look the same.
        if (plain.edge > 0) ++middle;
        ASSERT_NEAR(double(edge[size_t(x)]), double(plain.edge), Tolerance(plain.edge)) << row << "," << x;
      } else {
        if (plain.edge > 0 && plain.falloff > 0) ++flank;
        ASSERT_TRUE(near(edge[size_t(x)], double(plain.edge) / 2)) << row << "," << x << ": " << edge[size_t(x)];
      }
    }
  }
  EXPECT_GT(middle, 100);
  EXPECT_GT(flank, 100);
}

TEST(SpotLightValues, IntensityZeroGivesZeros) {
  Scene scene;
  const auto light = scene.Make(Spot(), Apply(0));
  // Starting from the marker proves that the zeros are written, not left over.
  std::vector<Value> values(720, kUnwritten);
  light->MakeLightValues(243, values.data(), nullptr, nullptr);
  for (int x = light->LineFirst(243); x < light->LineEnd(243); ++x) ASSERT_EQ(values[size_t(x)], Value(0)) << x;
}

TEST(SpotLightMatte, ScalesByLuminanceAndAlpha) {
  Scene scene(8, 4);
  auto s = Spot();
  s.mPlacedIn3D = true;
  auto p = Apply();
  p.mLightSource = 2;
  p.mMode = 21;
  const auto light = scene.Make(s, p);
  // Source 2 with this mode and a spot placed in 3D must resolve to 4 before the matte step is
  // tried.
  ASSERT_EQ(light->mLightSource, 4);
  light->SetLightLimit(1, 0, 3);
  Pix* matte = scene.mGel.Line(1).pixels;
  matte[0] = Pix::White;
  matte[1] = Pix::White;
  // The colour stays white, so only the alpha can bring this column to zero.
  matte[1].alpha = 0;
  matte[2] = Pix::Black;
  const Value full = Value(kFullLight);
  const Value base = kInteger ? Value(k8Bit ? 200 : 30003) : Value(0.75);
  Value values[8] = {base, base, base, full, full, full, full, full};
  Value edges[8] = {base, base, base};
  light->MatteLightValues(1, values, edges);
  if constexpr (!kInteger) {
    EXPECT_FLOAT_EQ(values[0], 0.75f);
  } else if (k8Bit) {
    // With a base of 200 this is 13056000 >> 16 = 199, one below the input.
    EXPECT_EQ(values[0], (65280u * 200) >> 16) << "an opaque white matte scales by 65280 / 65536";
  } else {
    EXPECT_EQ(values[0], 30000u) << "the two lowest bits are cleared";
  }
  EXPECT_EQ(edges[0], values[0]);
  EXPECT_EQ(values[1], Value(0)) << "alpha 0";
  EXPECT_EQ(values[2], Value(0)) << "black";
  EXPECT_EQ(values[3], full) << "outside the span";
}

}  // namespace
