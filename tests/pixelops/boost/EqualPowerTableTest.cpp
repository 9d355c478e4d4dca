// The integer builds' equal-power boost: truncated square roots on the channel values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "../blend/BlendTestSupport.h"
#include "pixelops/boost/Boost.h"

namespace {

using namespace BlendTest;

#if !defined(KRV_BUILD_FLOAT)

constexpr uint32_t kS = uint32_t(BuildTraits::kWhiteLevel);

// The largest r with r² <= i, by counting up.
uint32_t FloorRoot(uint64_t i) {
  uint64_t r = 0;
  while ((r + 1) * (r + 1) <= i) ++r;
  return uint32_t(r);
}

// The table entries written out from their definition.
uint32_t TableEntry(uint32_t i) {
  const uint32_t r = FloorRoot(i);
  if (kS == 255) return r;
  return r < 255 ? (r * 257) >> 1 : 32768;
}

uint32_t Positive(uint32_t b, uint32_t t) {
  if (b == t) return b;
  const uint64_t sum = uint64_t(t) * t + uint64_t(b) * b;
  return TableEntry(uint32_t(kS == 255 ? sum >> 1 : sum >> 15));
}

uint32_t Negative(uint32_t b, uint32_t t) {
  if (b == t) return b;
  const uint64_t cb = kS - b, ct = kS - t, sum = ct * ct + cb * cb;
  if (kS == 255) return 255 - TableEntry(uint32_t(sum >> 1));
  return 32768 - uint32_t(std::sqrt(float(sum >> 1)));
}

TEST(EqualPowerTable, EntriesFollowTheTruncatedRoots) {
  BoostEqualPowerPositive boost;
  EXPECT_TRUE(boost.RootTable().empty());
  PixWorld one(1, 1);
  ASSERT_EQ(boost.Render(one, one, one), 0);
  const auto& table = boost.RootTable();
  ASSERT_EQ(table.size(), kS == 255 ? 65026u : 65537u);
  for (uint32_t i = 0; i < table.size(); ++i) ASSERT_EQ(uint32_t(table[i]), TableEntry(i)) << i;
  if (kS == 32768) {
    EXPECT_EQ(table[1], 128);
    EXPECT_EQ(table[16384], 16448);
    EXPECT_EQ(table[65024], 32639);
    EXPECT_EQ(table[65025], 32768);
    EXPECT_EQ(table[65536], 32768);
  } else {
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[65025], 255);
  }
}

// Every channel pair of a grid over the whole range, through Render, against the formulas.
TEST(EqualPowerTable, BlendsMatchTheRootsOverTheRange) {
  std::vector<uint32_t> values;
  const uint32_t step = kS == 255 ? 1 : 97;
  for (uint32_t v = 0; v < kS; v += step) values.push_back(v);
  values.push_back(kS);
  if (kS == 32768) values.insert(values.end(), {1, 127, 128, 16384, 32767});
  const int n = int(values.size());
  for (bool positive : {true, false}) {
    PixWorld bg(n, n), layer(n, n), out(n, n);
    FillWorld(bg, [&](int x, int) { return RawPix<Pix>(kS, values[x], values[x], values[x]); });
    FillWorld(layer, [&](int, int y) { return RawPix<Pix>(kS, values[y], kS - values[y], values[y]); });
    std::unique_ptr<Boost> boost;
    if (positive) boost = std::make_unique<BoostEqualPowerPositive>();
    else boost = std::make_unique<BoostEqualPowerNegative>();
    ASSERT_EQ(boost->Render(bg, layer, out), 0);
    int wrong = 0;
    for (int y = 0; y < n && wrong < 5; ++y)
      for (int x = 0; x < n && wrong < 5; ++x) {
        const Pix o = At(out, x, y);
        const uint32_t b = values[x], t = values[y];
        const uint32_t red = positive ? Positive(b, t) : Negative(b, t);
        const uint32_t green = positive ? Positive(b, kS - t) : Negative(b, kS - t);
        if (o.red != red || o.green != green || o.blue != red || o.alpha != kS) {
          ++wrong;
          ADD_FAILURE() << (positive ? "positive" : "negative") << " b " << b << " t " << t << ": " << o.red << ","
                        << o.green << " want " << red << "," << green;
        }
      }
  }
}

TEST(EqualPowerTable, EqualChannelsAreKept) {
  for (uint32_t v : {0u, 1u, kS / 2, kS - 1, kS}) {
    PixWorld bg(1, 1), layer(1, 1), out(1, 1);
    bg.Line(0).pixels[0] = RawPix<Pix>(kS, v, v, v);
    layer.Line(0).pixels[0] = RawPix<Pix>(kS / 2, v, v, v);
    BoostEqualPowerPositive plus;
    BoostEqualPowerNegative minus;
    for (Boost* boost : {static_cast<Boost*>(&plus), static_cast<Boost*>(&minus)}) {
      ASSERT_EQ(boost->Render(bg, layer, out), 0);
      EXPECT_EQ(At(out, 0, 0).red, v);
      EXPECT_EQ(At(out, 0, 0).blue, v);
      EXPECT_EQ(At(out, 0, 0).alpha, kS);  // S − (S − S/2)(S − S)/S
    }
  }
}

// Without Render the line blend has no table yet: it computes the same entries.
TEST(EqualPowerTable, LineBlendWithoutTheTableAgrees) {
  BoostEqualPowerPositive plus;
  BoostEqualPowerNegative minus;
  const Pix b = RawPix<Pix>(kS, kS / 5, kS / 3, 0), t = RawPix<Pix>(kS, kS / 2, kS, kS / 7);
  Pix o;
  plus.BoostLine(&o, &t, &b, 1);
  EXPECT_EQ(o.red, Positive(kS / 5, kS / 2));
  EXPECT_EQ(o.green, Positive(kS / 3, kS));
  EXPECT_EQ(o.blue, Positive(0, kS / 7));
  minus.BoostLine(&o, &t, &b, 1);
  EXPECT_EQ(o.red, Negative(kS / 5, kS / 2));
  EXPECT_EQ(o.blue, Negative(0, kS / 7));
}

// Channel words above full scale count as full rather than reading past the table.
TEST(EqualPowerTable, WordsAboveFullScaleStayInTheTable) {
  if (kS == 255) GTEST_SKIP() << "a byte cannot exceed full scale";
  PixWorld bg(1, 1), layer(1, 1), out(1, 1);
  bg.Line(0).pixels[0] = RawPix<Pix>(kS, 65535, 65535, 0);
  layer.Line(0).pixels[0] = RawPix<Pix>(kS, 40000, 0, 65535);
  BoostEqualPowerPositive plus;
  ASSERT_EQ(plus.Render(bg, layer, out), 0);
  EXPECT_EQ(At(out, 0, 0).red, 32768);
  EXPECT_EQ(At(out, 0, 0).green, Positive(kS, 0));
  BoostEqualPowerNegative minus;
  ASSERT_EQ(minus.Render(bg, layer, out), 0);
  EXPECT_EQ(At(out, 0, 0).red, 32768);
  EXPECT_EQ(At(out, 0, 0).blue, Negative(0, kS));
}

#endif

}  // namespace
