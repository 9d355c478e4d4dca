#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "DistortTestSupport.h"
#include "resample/distort/DistortionEdgePin.h"
#include "resample/distort/MapPinning.h"

using namespace distorttest;

namespace {

std::vector<int32_t> PinArray(OneDPinMode mode, int count, float width) {
  std::vector<int32_t> w(size_t(count) + 1, -1);
  DistortionEdgePin::MakeFixedPinArray(mode, count, w.data(), width);
  return w;
}

constexpr int32_t kFull = 0xFFFF;
const std::vector<int32_t> kRelease = {0, 14563, 29127, 43690, 58254};

TEST(DistortionEdgePin, StartAndBothEndsReleaseOverFivePixels) {
  const auto start = PinArray(kOneDPinStart, 100, 0.1f);
  const auto both = PinArray(kOneDPinBothEnds, 100, 0.1f);
  const auto end = PinArray(kOneDPinEnd, 100, 0.1f);
  for (int i = 0; i <= 100; ++i) {
    const int32_t fromStart = i < 5 ? kRelease[size_t(i)] : kFull;
    const int32_t fromEnd = i > 95 ? kRelease[size_t(100 - i)] : kFull;
    EXPECT_EQ(start[size_t(i)], fromStart) << i;
    EXPECT_EQ(end[size_t(i)], fromEnd) << i;
    EXPECT_EQ(both[size_t(i)], i < 5 ? fromStart : fromEnd) << i;
  }
}

TEST(DistortionEdgePin, CentreHoldsTheMiddleEntry) {
  const auto centre = PinArray(kOneDPinCentre, 100, 0.1f);
  for (int i = 0; i <= 100; ++i) {
    const int distance = std::abs(i - 50);
    EXPECT_EQ(centre[size_t(i)], distance < 5 ? kRelease[size_t(distance)] : kFull) << i;
  }
  const auto odd = PinArray(kOneDPinCentre, 7, 0.2f);  // centre 3; release distance 0.7
  EXPECT_EQ(odd, (std::vector<int32_t>{kFull, kFull, kFull, 0, kFull, kFull, kFull, kFull}));
}

// No mode, or a width that leaves no release distance, holds nothing: every entry is full
// and written, none left unset.
TEST(DistortionEdgePin, NothingHeldWithoutModeOrWidth) {
  for (const auto& w : {PinArray(kOneDPinNone, 20, 0.5f), PinArray(kOneDPinStart, 20, 0.0f),
                        PinArray(kOneDPinBothEnds, 20, std::nanf(""))}) {
    for (size_t i = 1; i < w.size(); ++i) EXPECT_EQ(w[i], kFull) << i;
  }
  EXPECT_EQ(PinArray(kOneDPinStart, 20, 0.0f)[0], kFull);
}

// Every corner of a map displaced by (−48, +80) in 1/256 pixel: pinning all edges keeps the
// border corners exactly at identity, far corners keep 4095/4096 of the displacement, and
// in between the weight is the product of the two directions' weights.
TEST(DistortionMapPin, AllEdgesHoldTheBorderExactly) {
  const int width = 100, height = 60;
  auto map = MakeMap(width, height, [](int r, int c) { return Fixed24Point{256 * r - 48 * 16, 256 * c + 80 * 16}; });
  DistortionEdgePin pin;
  pin.Build(kPinAllEdges, width, height, 0.1f);
  map->Pin(kPinAllEdges, pin);
  for (int r = 0; r <= height; ++r)
    for (int c = 0; c <= width; ++c) {
      const Fixed24Point p = map->Point(r, c);
      const int64_t weight = (int64_t(pin.Vertical()[size_t(r)]) * pin.Horizontal()[size_t(c)]) >> 20;
      ASSERT_EQ(p.v - 256 * r, (-48 * weight) >> 8) << r << "," << c;
      ASSERT_EQ(p.h - 256 * c, (80 * weight) >> 8) << r << "," << c;
      if (r == 0 || c == 0 || r == height || c == width) {
        ASSERT_EQ(p.v, 256 * r);
        ASSERT_EQ(p.h, 256 * c);
      }
    }
  const Fixed24Point middle = map->Point(30, 50);
  EXPECT_EQ(middle.v - 256 * 30, -48 * 16 * 4095 / 4096 - 1);  // arithmetic shifts floor
  EXPECT_EQ(middle.h - 256 * 50, 80 * 16 * 4095 / 4096);
}

// Without a pin mode only the fields are corrected: each vertical coordinate of the used
// spans halved once; unused rows and columns outside the spans stay.
TEST(DistortionMapPin, NoModeOnlyCorrectsFields) {
  auto map = MakeMap(6, 4, [](int r, int c) { return Fixed24Point{512 * r + 3, 256 * c}; }, true);
  map->SetLineUnused(2);
  map->SetLineBounds(3, 1, 4);
  map->CorrectFields();
  for (int r = 0; r <= 4; ++r)
    for (int c = 0; c <= 6; ++c) {
      const bool touched = r != 2 && (r != 3 || (c >= 1 && c <= 4));
      EXPECT_EQ(map->Point(r, c).v, touched ? (512 * r + 3) >> 1 : 512 * r + 3) << r << "," << c;
    }
}

// Pin halves field points first and clears the flag, so a later correction changes nothing.
TEST(DistortionMapPin, PinCorrectsFieldsOnce) {
  auto map = MakeMap(40, 40, [](int r, int c) { return Fixed24Point{512 * r, 256 * c}; }, true);
  DistortionEdgePin pin;
  pin.Build(kPinNothing, 40, 40, 0.0f);
  map->Pin(kPinTopEdge, pin);
  EXPECT_FALSE(map->GetFieldFlag());
  map->CorrectFields();
  for (int r = 0; r <= 40; ++r) EXPECT_EQ(map->Point(r, 7).v, 256 * r) << r;
}

// A span reaching outside the map ends the pass there: rows after it keep their points.
TEST(DistortionMapPin, SpanOutsideTheMapStopsThePass) {
  auto map = MakeMap(10, 10, [](int r, int c) { return Fixed24Point{256 * r + 512, 256 * c}; });
  map->SetLineBounds(4, 0, 11);
  DistortionEdgePin pin;
  pin.Build(kPinAllEdges, 10, 10, 2.0f);
  map->Pin(kPinAllEdges, pin);
  EXPECT_EQ(map->Point(0, 5).v, 0);  // row 0 is pinned
  EXPECT_NE(map->Point(3, 5).v, 256 * 3 + 512);
  for (int r = 4; r <= 10; ++r) EXPECT_EQ(map->Point(r, 5).v, 256 * r + 512) << r;
}

// PinPoint against d·(4096 − weight)/4096 in each of its three ranges, both signs.
TEST(DistortionPinPoint, PullsByTheWeight) {
  struct Case {
    int32_t d;
    int weight;
  };
  const Case cases[] = {{1000, 1024}, {-1000, 1024}, {16000, 2048}, {-16000, 3000}, {1 << 20, 1000},
                        {-(1 << 22), 4095}, {37, 1}, {5000, 4095}};
  for (const Case& k : cases) {
    Fixed24Point p{256 * 3 + k.d, 256 * 9 - k.d};
    PinPoint(3, 9, p, k.weight);
    const double want = double(k.d) * (4096 - k.weight) / 4096.0;
    const double slack = std::abs(k.d) < 1024 ? 1.0 : (std::abs(k.d) < 16384 ? 16.0 : std::abs(want) * 1e-6 + 1.0);
    EXPECT_NEAR(p.v - 256 * 3, want, slack) << k.d << " " << k.weight;
    EXPECT_EQ(p.h - 256 * 9, -(p.v - 256 * 3)) << "the sign only mirrors";
  }
  for (int32_t d : {5, -5, 1023, 1500, -20000, 1 << 24}) {
    Fixed24Point p{256 * 2 + d, 256 * 4 + d};
    PinPoint(2, 4, p, 0);
    EXPECT_EQ(p.v, 256 * 2 + d);
    EXPECT_EQ(p.h, 256 * 4 + d);
    PinPoint(2, 4, p, 4096);
    EXPECT_EQ(p.v, 512);
    EXPECT_EQ(p.h, 1024);
  }
}

}  // namespace
