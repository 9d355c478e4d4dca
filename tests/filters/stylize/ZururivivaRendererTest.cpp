// The streak scatter on bare key frames: its tables and geometry against double-precision
// formulas from the raw draws, its fixed points, and the banded render against one loop that
// draws every streak over the whole frame in source-row order, on any number of workers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>
#include <new>
#include <string>

#include "ZodazozTestHost.h"
#include "ZururivivaReference.h"
#include "compat/Multiprocessing.h"
#include "filters/blur/MultiPassReference.h"

namespace {

using namespace zururivivatest;
using multipasstest::MakeWorld;
using multipasstest::Px;

struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

bool SamePixels(const PixWorld& a, const PixWorld& b) {
  for (int y = 0; y < int(a.GetHeight()); ++y)
    for (int x = 0; x < int(a.GetWidth()); ++x) {
      const Pix& p = a.Line(y).pixels[x];
      const Pix& q = b.Line(y).pixels[x];
      if (p.alpha != q.alpha || p.red != q.red || p.green != q.green || p.blue != q.blue) {
        ADD_FAILURE() << "first difference at (" << x << ", " << y << ")";
        return false;
      }
    }
  return true;
}

// Opaque pixels in a sparse random pattern, in random colours.
PixWorld Sparse(long w, long h, int every) {
  return MakeWorld(w, h, [every](long x, long y) {
    const uint32_t k = uint32_t(x * 73856093u) ^ uint32_t(y * 19349663u);
    if (k % uint32_t(every) != 0) return Px{0, 0, 0, 0};
    return Px{1, double(k % 7) / 6.0, double(k % 5) / 4.0, double(k % 3) / 2.0};
  });
}

PixWorld Render(zodazoztest::RenderHost& host, const Settings& s, const PixWorld& source) {
  KeyFrame key(&host);
  s.Apply(key);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  KRVZururivivaRenderer renderer(&host, key, source, dest, nullptr);
  renderer.Render();
  return dest;
}

TEST(ZururivivaGeometry, TwistTablesBlendFromTheLeftTwistToTheRight) {
  const TwistTable t = MakeTwistTable(75.0f, -40.0f);
  const double right = 75.0 * M_PI / 180.0, left = -40.0 * M_PI / 180.0, mid = (right + left) / 2.0;
  struct Case {
    int i;
    double theta;
  } cases[] = {{0, left}, {320, right}, {160, mid}};
  for (const Case& c : cases) {
    const auto& e = t[size_t(c.i)];
    EXPECT_NEAR(e[0], std::cos(c.theta), 1e-6) << c.i;
    EXPECT_NEAR(e[1], std::sin(c.theta), 1e-6) << c.i;
    EXPECT_EQ(e[2], e[1]) << c.i;
    EXPECT_EQ(e[3], -e[0]) << c.i;
  }
}

TEST(ZururivivaGeometry, ScatterTableHoldsTheScaledUnitDirectionsOfTheDraws) {
  StdRand random(1);
  EXPECT_EQ(random.Raw(), 16838u);
  EXPECT_EQ(random.Raw(), 5758u);
  EXPECT_EQ(random.Raw(), 10113u);
  ScatterTable table;
  MakeScatterTable(table, 1, 40.0f, -25.0f, 0.5f, 2.0f);
  ASSERT_EQ(table.xc.size(), 1001u);
  for (int j : {0, 1, 517, 1000}) {
    double d[3];
    Direction(1, j, d);
    const size_t k = size_t(j);
    EXPECT_NEAR(table.xc[k], 40.0 * d[0] * 0.5, 1e-4) << j;
    EXPECT_NEAR(table.yc[k], 40.0 * d[1] * 2.0, 1e-4) << j;
    EXPECT_NEAR(table.zc[k], 40.0 * d[2], 1e-4) << j;
    EXPECT_NEAR(table.xs[k], -25.0 * d[0] * 0.5, 1e-4) << j;
    EXPECT_NEAR(table.ys[k], -25.0 * d[1] * 2.0, 1e-4) << j;
    EXPECT_NEAR(table.zs[k], -25.0 * d[2], 1e-4) << j;
  }
  EXPECT_EQ(ScatterIndex(0), 0);
  EXPECT_EQ(ScatterIndex(32767), 999);
}

// End points of single pixels against the projection in double, for pixels and entries
// across the frame and twists that reach past a half turn.
TEST(ZururivivaGeometry, EndPointsMatchTheProjectionInDouble) {
  const long w = 64, h = 48;
  const Settings cases[] = {
      {60, 30, -20, 25, 10, 5, 1},
      {300, 60, -60, 100, 60, -60, 7},
      {-80, 200, 190, 40, -150, 10, 3},
      {0, 30, 30, 0, 30, 30, 1},
  };
  StreakFrame frame{int32_t(w), float(w) * 0.5f, float(h) * 0.5f, 1.0f / float(w)};
  int compared = 0;
  for (const Settings& s : cases) {
    const TwistTable shutter = MakeTwistTable(float(s.shutterRight), float(s.shutterLeft));
    const TwistTable current = MakeTwistTable(float(s.right), float(s.left));
    ScatterTable table;
    MakeScatterTable(table, int32_t(s.seed), float(s.amount), float(s.shutterAmount), 1.0f, 1.0f);
    for (long y : {0L, 7L, 24L, 47L})
      for (long x : {0L, 13L, 32L, 63L})
        for (int j : {0, 3, 400, 999}) {
          const DoubleStreak want = ReferenceStreak(s, w, h, j, x, y);
          Streak got;
          const bool draws = ProjectStreak(frame, shutter, current, table, j, int32_t(x), int32_t(y), got);
          ASSERT_EQ(draws, want.draws) << x << "," << y << " entry " << j;
          if (!draws) continue;
          ++compared;
          EXPECT_NEAR(got.x1, want.x1, 1e-3);
          EXPECT_NEAR(got.y1, want.y1, 1e-3);
          EXPECT_NEAR(got.x2, want.x2, 1e-3);
          EXPECT_NEAR(got.y2, want.y2, 1e-3);
        }
  }
  EXPECT_GT(compared, 100);
}

// A pixel whose end-of-shutter point lies left of or above the frame, or whose depth is
// below 1 at either time, draws nothing.
TEST(ZururivivaGeometry, PointsOffTheTopLeftAndTooNearDrawNothing) {
  ScatterTable table;
  MakeScatterTable(table, 1, 0.0f, 0.0f, 1.0f, 1.0f);
  const TwistTable flat = MakeTwistTable(0.0f, 0.0f);
  StreakFrame frame{64, 32.0f, 24.0f, 1.0f / 64.0f};
  Streak s;
  EXPECT_TRUE(ProjectStreak(frame, flat, flat, table, 0, 0, 0, s));
  // Pushed left or up by the shutter's amount alone.
  table.xs[0] = -1.0f;
  EXPECT_FALSE(ProjectStreak(frame, flat, flat, table, 0, 0, 5, s));
  table.xs[0] = 0.0f;
  table.ys[0] = -1.0f;
  EXPECT_FALSE(ProjectStreak(frame, flat, flat, table, 0, 5, 0, s));
  table.ys[0] = 0.0f;
  // Depth W - z below 1 at the shutter's time, then now (a flat twist has -cos = -1).
  table.zs[0] = 64.0f;
  EXPECT_FALSE(ProjectStreak(frame, flat, flat, table, 0, 10, 10, s));
  table.zs[0] = 0.0f;
  table.zc[0] = 63.5f;
  EXPECT_FALSE(ProjectStreak(frame, flat, flat, table, 0, 10, 10, s));
  table.zc[0] = 10.0f;  // toward the eye, in front of the picture plane: drawn over
  ASSERT_TRUE(ProjectStreak(frame, flat, flat, table, 0, 10, 10, s));
  EXPECT_FALSE(s.behind);
  table.zc[0] = -10.0f;
  ASSERT_TRUE(ProjectStreak(frame, flat, flat, table, 0, 10, 10, s));
  EXPECT_TRUE(s.behind);
}

TEST(ZururivivaRenderer, NoAmountOrTwistGivesTheSourceExactly) {
  zodazoztest::RenderHost host;
  const PixWorld source = MakeWorld(37, 29, [](long x, long y) { return multipasstest::Smooth(x, y, 37, 29); });
  EXPECT_TRUE(SamePixels(Render(host, Settings{}, source), source));
}

// "Amount" 0 and the same twist at both times: the centre pixel stays, one dot of its full
// colour at either quality.
TEST(ZururivivaRenderer, TheCentrePixelOfATwistAloneStaysInPlace) {
  const PixWorld source = MakeWorld(64, 48, [](long x, long y) {
    return x == 32 && y == 24 ? Px{1, 0.8, 0.4, 0.2} : Px{0, 0, 0, 0};
  });
  for (int quality : {2, 0}) {
    zodazoztest::RenderHost host;
    host.quality = quality;
    Settings s;
    s.right = s.left = s.shutterRight = s.shutterLeft = 30;
    const PixWorld out = Render(host, s, source);
    EXPECT_TRUE(SamePixels(out, source)) << "quality " << quality;
  }
}

// Streaks that cross many bands drawn by the groups equal one loop over the whole frame, in
// both qualities and on any number of workers. The loop takes a draw only for the pixels that
// are not transparent, so on the sparse source it also pins that transparent pixels move no
// other streak.
TEST(ZururivivaRenderer, BandsEqualOneSerialDrawingOfEveryStreak) {
  const PixWorld source = Sparse(96, 80, 5);
  Settings s;
  s.amount = 300;
  s.shutterAmount = 100;
  s.right = s.shutterRight = 60;
  s.left = s.shutterLeft = -60;
  s.seed = 11;
  for (int quality : {2, 0}) {
    zodazoztest::RenderHost host;
    host.quality = quality;
    KeyFrame key(&host);
    s.Apply(key);
    PixWorld want(96, 80);
    {
      PixWorld unused(96, 80);
      KRVZururivivaRenderer model(&host, key, source, unused, nullptr);
      DrawSerially(model, source, want);
    }
    for (unsigned workers : {1u, 2u, 3u, 7u, 16u}) {
      Workers n(workers);
      EXPECT_TRUE(SamePixels(Render(host, s, source), want)) << "quality " << quality << ", " << workers << " workers";
    }
  }
}

// Values at the ends of the controls' ranges and past them, on tiny layers and, in float, a
// source with values that are not numbers: the render ends, and what it draws stays in the
// frame (the sanitizers watch the rest).
TEST(ZururivivaRenderer, BadInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const Settings cases[] = {
      {1024, 35999, -35999, -1024, -35999, 35999, 32767},
      {-1024, -35999, 35999, 1024, 35999, -35999, 0},
      {nan, 30, 30, 60, 0, 0, 1},
      {inf, 0, 0, -inf, 0, 0, 1},
      {40, nan, inf, 40, -inf, nan, 1},
      {1e30, 200, -200, -1e30, 190, 10, 1},
  };
  for (const Settings& s : cases)
    for (const auto& [w, h] : std::vector<std::pair<long, long>>{{1, 1}, {1, 64}, {64, 1}, {33, 21}})
      for (int quality : {2, 0}) {
        PixWorld source = MakeWorld(w, h, [](long x, long y) { return multipasstest::Smooth(x, y, 33, 21); });
        if constexpr (!BuildTraits::kIsInteger) {
          Pix* row = source.Line(0).pixels;
          row[0].alpha = float(nan);
          if (w > 1) row[1].red = float(inf);
          if (h > 1) source.Line(int(h) - 1).pixels[0].alpha = float(inf);
        }
        zodazoztest::RenderHost host;
        host.quality = quality;
        const PixWorld out = Render(host, s, source);
        EXPECT_EQ(out.GetWidth(), w);
      }
}

class FailingTables : public KRVZururivivaRenderer {
 public:
  using KRVZururivivaRenderer::KRVZururivivaRenderer;
  int failGroup = 1;

 protected:
  void MakeGroupTable(int32_t group, ScatterTable& table) override {
    if (group == failGroup) throw std::bad_alloc();
    KRVZururivivaRenderer::MakeGroupTable(group, table);
  }
};

TEST(ZururivivaRenderer, AGroupTableThatCannotBeHadIsReportedAndPassedOn) {
  Workers n(4);
  zodazoztest::RenderHost host;
  Settings s;
  s.amount = 20;
  KeyFrame key(&host);
  s.Apply(key);
  const PixWorld source = Sparse(32, 32, 2);
  PixWorld dest(32, 32);
  FailingTables renderer(&host, key, source, dest, nullptr);
  testing::internal::CaptureStdout();
  EXPECT_THROW(renderer.Render(), std::bad_alloc);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to allocate for task 1\n");
}

}  // namespace
