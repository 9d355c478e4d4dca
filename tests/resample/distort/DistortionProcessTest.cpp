#include <gtest/gtest.h>

#include <cmath>

#include "../../image/queue/QueueTestSupport.h"
#include "../PolygonTestSupport.h"
#include "DistortTestSupport.h"
#include "resample/distort/DistortionFilterResample.h"
#include "resample/distort/DistortionProcess.h"

using namespace distorttest;
using namespace resampletest;

namespace {

// Renders on the calling thread; counts the host's progress questions and can say stop.
class SerialHost : public ScriptedHost {
 public:
  BankQueue* GetBankQueue() override { return nullptr; }
};

Fixed24Point Swirl(int r, int c) {
  const double dx = c - 30.0, dy = r - 22.0, angle = 0.4 * std::exp(-(dx * dx + dy * dy) / 400.0);
  return ToFixed(22.0 + dy * std::cos(angle) + dx * std::sin(angle), 30.0 + dx * std::cos(angle) - dy * std::sin(angle));
}

// A rendered line equals the resampler's own rendering of the prepared map; the process
// adds only the line bookkeeping. Checked against the brute-force reference.
TEST(DistortionProcess, AreaModeMatchesBruteForce) {
  const int width = 60, height = 44;
  PixWorld source(width, height), dest(width, height);
  FillRandom(source, 21);
  auto map = MakeMap(width, height, Swirl);
  auto expected = MakeMap(width, height, Swirl);
  SerialHost host;
  DistortionProcess process(&host, dest, source, map.get(), 2, true, kPinNothing, nullptr, 0, 0.0f, nullptr, false);
  EXPECT_FALSE(process.Process());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      ExpectNear(At(dest, x, y),
                 ReferenceCell(source, expected->Point(y, x), expected->Point(y, x + 1), expected->Point(y + 1, x),
                               expected->Point(y + 1, x + 1)),
                 "cell");
      if (HasFailure()) FAIL() << x << "," << y;
    }
}

// An identity map through the whole process (pinned or not) gives the source back.
TEST(DistortionProcess, IdentityMapReproducesTheSource) {
  const int width = 33, height = 29;
  for (PinMode mode : {kPinNothing, kPinAllEdges, kPinCentreLines}) {
    PixWorld source(width, height), dest(width, height);
    FillRandom(source, 2);
    auto map = MakeMap(width, height, Identity);
    SerialHost host;
    DistortionProcess process(&host, dest, source, map.get(), 2, true, mode, nullptr, 0, 0.3f, nullptr, false);
    process.Process();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Pix& s = At(source, x, y);
        ASSERT_TRUE(s.alpha == 0 ? Same(At(dest, x, y), Pix::Transparent) : SameWithinRounding(At(dest, x, y), s))
            << "mode " << mode << " at " << x << "," << y;
      }
  }
}

// In area mode a line renders only where its own and the next map row are used; outside the
// span the source is copied, or, without copy-outside, the destination keeps its pixels.
TEST(DistortionProcess, SpansAndCopyOutside) {
  const int width = 12, height = 8;
  for (bool copy : {true, false}) {
    PixWorld source(width, height), dest(width, height);
    FillRandom(source, 8);
    FillWith(dest, polygontest::Marker());
    auto map = MakeMap(width, height, [](int r, int c) { return Fixed24Point{256 * r + 128, 256 * c + 77}; });
    map->SetLineUnused(4);             // lines 3 and 4 are not rendered
    map->SetLineBounds(6, 2, 9);       // line 5 and line 6 render columns 2 … 8
    SerialHost host;
    DistortionProcess process(&host, dest, source, map.get(), 2, true, kPinNothing, nullptr, 0, 0.0f, nullptr, false);
    process.SetCopyOutside(copy);
    process.Process();
    PixWorld reference(width, height);
    auto plain = MakeMap(width, height, [](int r, int c) { return Fixed24Point{256 * r + 128, 256 * c + 77}; });
    DistortionFilterResample resample(nullptr, source, &reference, plain.get(), false, false);
    for (int r = 0; r < height; ++r) resample.ResampleLine(unsigned(r), 0, unsigned(width));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool rendered = y != 3 && y != 4 && (y < 5 || y > 6 || (x >= 2 && x < 9));
        const Pix& want = rendered ? At(reference, x, y) : (copy ? At(source, x, y) : polygontest::Marker());
        ASSERT_TRUE(Same(At(dest, x, y), want)) << copy << " at " << x << "," << y;
      }
  }
}

// Point sampling: nearest rounds each coordinate to the nearest pixel; bilinear mixes four
// neighbours by their fixed weights, colour and alpha alike.
TEST(DistortionProcess, PointModes) {
  const int width = 16, height = 12;
  PixWorld source(width, height);
  FillRandom(source, 31);
  auto f = [](int r, int c) { return Fixed24Point{256 * r + 37 * c - 300, 256 * c + 19 * r + 90}; };
  for (int quality : {1, 2}) {
    PixWorld dest(width, height);
    auto map = MakeMap(width, height, f);
    SerialHost host;
    DistortionProcess process(&host, dest, source, map.get(), quality, false, kPinNothing, nullptr, 0, 0.0f, nullptr,
                              false);
    process.Process();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Fixed24Point p = f(y, x);
        const Pix& got = At(dest, x, y);
        if (quality == 2) {
          const double row = std::trunc((p.v + 128) / 256.0), column = std::trunc((p.h + 128) / 256.0);
          const bool inside = row >= 0 && column >= 0 && row < height && column < width;
          ASSERT_TRUE(Same(got, inside ? At(source, int(column), int(row)) : Pix::Transparent)) << x << "," << y;
          continue;
        }
        const int r0 = p.v >> 8, c0 = p.h >> 8, fy = p.v & 255, fx = p.h & 255;
        if (r0 < -1 || c0 < -1 || r0 >= height || c0 >= width) {
          ASSERT_TRUE(Same(got, Pix::Transparent));
          continue;
        }
        // Straight mix with the outside neighbours at alpha 0 (their colour is irrelevant
        // only where their weight is 0; here every neighbour is inside or weighs via alpha).
        double want[4] = {0, 0, 0, 0};
        const double wy[2] = {1.0 - fy / 256.0, fy / 256.0}, wx[2] = {1.0 - fx / 256.0, fx / 256.0};
        for (int i = 0; i < 2; ++i)
          for (int j = 0; j < 2; ++j) {
            const int rr = std::clamp(r0 + i, 0, height - 1), cc = std::clamp(c0 + j, 0, width - 1);
            const bool in = r0 + i >= 0 && r0 + i < height && c0 + j >= 0 && c0 + j < width;
            const Fractions s = ToFractions(At(source, cc, rr));
            const double w = wy[i] * wx[j];
            want[0] += w * (in ? s.a : 0.0);
            want[1] += w * s.r;
            want[2] += w * s.g;
            want[3] += w * s.b;
          }
        const Fractions g = ToFractions(got);
        const double slack = 2.5 / 256.0 + (BuildTraits::kIsInteger ? 1.0 / kFull : 0.0);
        ASSERT_NEAR(g.a, want[0], slack) << x << "," << y;
        ASSERT_NEAR(g.r, want[1], slack) << x << "," << y;
        ASSERT_NEAR(g.g, want[2], slack) << x << "," << y;
        ASSERT_NEAR(g.b, want[3], slack) << x << "," << y;
      }
  }
}

// Without a queue the one job asks every 64 lines; a stop at line 64 sets the map's stop flag,
// reports the render stopped and leaves the remaining lines untouched.
TEST(DistortionProcess, SerialJobAsksEverySixtyFourLinesAndStops) {
  const int width = 8, height = 150;
  PixWorld source(width, height);
  FillRandom(source, 1);
  for (int stopAt : {0, 3}) {
    PixWorld dest(width, height);
    FillWith(dest, polygontest::Marker());
    auto map = MakeMap(width, height, Identity);
    SerialHost host;
    host.mStopFromCall = stopAt;
    DistortionProcess process(&host, dest, source, map.get(), 2, true, kPinNothing, nullptr, 0, 0.0f, nullptr, false);
    const bool stopped = process.Process();
    EXPECT_EQ(stopped, stopAt != 0);
    EXPECT_EQ(map->IsStopped(), stopAt != 0);
    if (stopAt == 0) {
      EXPECT_EQ(host.mHostCalls.load(), 2 + 3);  // before and after the jobs, lines 0, 64, 128
    }
    EXPECT_EQ(Same(At(dest, 3, 63), polygontest::Marker()), false);
    EXPECT_EQ(Same(At(dest, 3, 64), polygontest::Marker()), stopAt != 0);
  }
}

}  // namespace

namespace {

// Point mode renders a line whose next map row is unused over its own span; nearest alpha
// only keeps each pixel's own colour and takes the displaced pixel's alpha.
TEST(DistortionProcess, PointModeOwnSpanAndAlphaOnly) {
  const int width = 10, height = 6;
  PixWorld source(width, height), dest(width, height);
  FillRandom(source, 12);
  FillWith(dest, polygontest::Marker());
  // Nearest: one row down, one column left (column 0, whose −0.28 truncates to 0, stays).
  auto shift = [](int r, int c) { return Fixed24Point{256 * r + 300, 256 * c - 200}; };
  auto map = MakeMap(width, height, shift);
  map->SetLineBounds(2, 3, 7);
  map->SetLineUnused(3);
  SerialHost host;
  DistortionProcess process(&host, dest, source, map.get(), 2, false, kPinNothing, nullptr, 0, 0.0f, nullptr, true);
  process.SetCopyOutside(false);
  process.Process();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Line 1 shares map row 2's span with its own; line 2 has only its own.
      const bool rendered = y != 3 && ((y != 1 && y != 2) || (x >= 3 && x < 7));
      if (!rendered) {
        ASSERT_TRUE(Same(At(dest, x, y), polygontest::Marker())) << x << "," << y;
        continue;
      }
      Pix want = At(source, x, y);
      want.alpha = y + 1 < height ? At(source, std::max(x - 1, 0), y + 1).alpha : 0;
      ASSERT_TRUE(Same(At(dest, x, y), want)) << x << "," << y;
    }
}

}  // namespace
