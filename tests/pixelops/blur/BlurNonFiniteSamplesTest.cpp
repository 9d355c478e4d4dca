// Non-finite source channels (NaN, infinities, and alphas whose premultiplied colours are not
// numbers) on every route of the box and triangle blurs: the running sums take each such
// premultiplied sample as 0, so a bad pixel reaches only its own neighbourhood. Held against
// the same blur of the picture with those samples made 0 (bit for bit) and against the
// picture without them (equal beyond the reach, up to the sums' rounding).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "BlurWorlds.h"
#include "compat/Multiprocessing.h"
#include "params/ParamsTestHost.h"
#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/maputil/RowJobs.h"

namespace {

using BlurWorlds::At;

struct NoProgress : PassProgress {
  void progress(long, long, double, double) override {}
};

void InlineRunner(Host*, int count, const std::function<void(int)>& run) {
  for (int g = 0; g < count; ++g) run(g);
}

// A job queue whose groups run one after another on the calling thread, as for 16 workers.
class BlurNonFinite : public ::testing::Test {
 protected:
  void SetUp() override {
    if constexpr (BuildTraits::kIsInteger) GTEST_SKIP() << "integer channels are always finite";
    SetBankQueueProvider([](Host*) {
      static int sQueue;
      return reinterpret_cast<BankQueue*>(&sQueue);
    });
    RowJobs::SetGroupRunner(&InlineRunner);
    MPSetProcessorsForTesting(16);
  }
  void TearDown() override {
    MPSetProcessorsForTesting(0);
    RowJobs::SetGroupRunner(nullptr);
    SetBankQueueProvider(nullptr);
    BlurPasses::AllowWideVectorsForTesting(true);
  }
  ParamsTestHost host;
  NoProgress progress;
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kWidth = 283, kHeight = 61;  // blocks of 16 rows and single rows, short tiles

// One bad channel of one pixel and the pixel as the sums then see it (each premultiplied
// sample that is not a number, or is infinite, counted as 0).
struct BadPixel {
  long x, y;
  int channel;  // 0 alpha, 1 red, 2 green, 3 blue
  float value;
  bool allZero;  // the pixel counts as transparent black; else only the bad channel is 0
};
void Spoil(const PixWorld& w, const BadPixel& b) { (&At(w, b.x, b.y).alpha)[b.channel] = b.value; }
void Zero(const PixWorld& w, const BadPixel& b) {
  if (b.allZero)
    At(w, b.x, b.y) = Pix{};
  else
    (&At(w, b.x, b.y).alpha)[b.channel] = 0.0f;
}

struct BadPair {
  const char* what;
  BadPixel first, second;
};
const BadPair kPairs[] = {
    {"NaN red, +inf green", {10, 20, 1, kNaN, false}, {200, 40, 2, kInf, false}},
    {"NaN alpha, +inf alpha", {150, 3, 0, kNaN, true}, {30, 50, 0, kInf, true}},
    {"-inf blue, NaN green", {280, 59, 3, -kInf, false}, {0, 0, 2, kNaN, false}},
};

// One way through the blurs, writing dest from src; reach: how far a source pixel can move
// an output, across and down; keepsOwn: the bad pixels' own places take channels from the
// source as they are.
struct Route {
  std::string what;
  long reachX, reachY;
  bool keepsOwn;
  std::function<void(const PixWorld& src, const PixWorld& dest)> run;
};

long Reach(float radius) { return BlurPasses::Split(radius).whole + 1; }
constexpr float kAcross = 3.5f, kDown = 2.25f;

template <typename Blur>
std::vector<Route> RoutesOf(const char* shape, ParamsTestHost& host, PassProgress& progress) {
  constexpr float h = kAcross, v = kDown;
  std::vector<Route> routes;
  auto add = [&](const std::string& what, bool keepsOwn, std::function<void(const PixWorld&, const PixWorld&)> run) {
    routes.push_back({std::string(shape) + " " + what, Reach(h), Reach(v), keepsOwn, std::move(run)});
  };
  add("on the calling thread", false, [&progress](const PixWorld& src, const PixWorld& dest) {
    Blur(progress, dest, src, nullptr, kSourceAlphaDecide).blur(h, v, true, false);
  });
  add("in place, rows as jobs", false, [&](const PixWorld& src, const PixWorld& dest) {
    dest.Duplicate(src);
    Blur(progress, dest, dest, &host, kSourceAlphaDecide).blur(h, v, true, false);
  });
  for (bool wide : {true, false}) {
    const std::string vectors = wide ? ", 256-bit" : ", two-channel";
    add("fused" + vectors, false, [&, wide](const PixWorld& src, const PixWorld& dest) {
      BlurPasses::AllowWideVectorsForTesting(wide);
      Blur(progress, dest, src, &host, kSourceAlphaDecide).blur(h, v, true, false);
    });
    add("fused, alpha and red summed, mixed" + vectors, true, [&, wide](const PixWorld& src, const PixWorld& dest) {
      BlurPasses::AllowWideVectorsForTesting(wide);
      BlurPasses::BlurPixelStages stages;
      stages.keepGreen = stages.keepBlue = true;
      stages.mix = BlurPasses::BlurPixelStages::Mix::kAlphaAware;
      stages.mixAmount = 64.0f;
      ASSERT_TRUE(Blur(progress, dest, src, &host, kSourceAlphaDecide).blurWithStages(h, v, stages, &src));
    });
    add("fused, mixed" + vectors, true, [&, wide](const PixWorld& src, const PixWorld& dest) {
      BlurPasses::AllowWideVectorsForTesting(wide);
      BlurPasses::BlurPixelStages stages;
      stages.mix = BlurPasses::BlurPixelStages::Mix::kAlphaAware;
      stages.mixAmount = 64.0f;
      ASSERT_TRUE(Blur(progress, dest, src, &host, kSourceAlphaDecide).blurWithStages(h, v, stages, &src));
    });
  }
  return routes;
}

// Two stages through an image of alpha and red alone: each bad pixel reaches twice as far.
Route TwoStagesRoute(ParamsTestHost& host, bool wide) {
  TwoStages plan;
  plan.shape[0] = BlurShape::kBox;
  plan.horizontal[0] = plan.horizontal[1] = 2.5f;
  plan.vertical[0] = plan.vertical[1] = 1.5f;
  return {std::string("two stages through alpha and red") + (wide ? ", 256-bit" : ", two-channel"),
          2 * Reach(2.5f), 2 * Reach(1.5f), true, [&host, plan, wide](const PixWorld& src, const PixWorld& dest) {
            BlurPasses::AllowWideVectorsForTesting(wide);
            BlurPasses::BlurPixelStages load, finish;
            load.greenBlueUnused = true;
            finish.keepGreen = finish.keepBlue = true;
            bool stopped = false;
            ASSERT_TRUE(BlurStagesThroughAlphaRed(&host, plan, src, dest, load, finish, &src, {}, stopped));
          }};
}

bool Finite(const Pix& p) {
  return std::isfinite(p.alpha) && std::isfinite(p.red) && std::isfinite(p.green) && std::isfinite(p.blue);
}
bool SameBits(const Pix& a, const Pix& b) { return std::memcmp(&a, &b, sizeof(Pix)) == 0; }
double Distance(const Pix& a, const Pix& b) {
  double d = 0.0;
  for (int c = 0; c < 4; ++c) d = std::max(d, std::fabs(double((&a.alpha)[c]) - double((&b.alpha)[c])));
  return d;
}

}  // namespace

TEST_F(BlurNonFinite, BadSamplesEnterTheSumsAsZeroOnEveryRoute) {
  std::vector<Route> routes = RoutesOf<PixWorldBoxBlur>("box", host, progress);
  for (Route& r : RoutesOf<PixWorldTriangleBlur>("triangle", host, progress)) routes.push_back(std::move(r));
  routes.push_back(TwoStagesRoute(host, true));
  routes.push_back(TwoStagesRoute(host, false));
  unsigned seed = 70;
  for (const BadPair& pair : kPairs)
    for (bool opaque : {true, false}) {
      const PixWorld clean = BlurWorlds::RandomWorld(kWidth, kHeight, ++seed, opaque);
      PixWorld spoilt(kWidth, kHeight), zeroed(kWidth, kHeight);
      spoilt.Duplicate(clean);
      zeroed.Duplicate(clean);
      for (const BadPixel& b : {pair.first, pair.second}) {
        Spoil(spoilt, b);
        Zero(zeroed, b);
      }
      for (const Route& route : routes) {
        PixWorld fromSpoilt(kWidth, kHeight), fromZeroed(kWidth, kHeight), fromClean(kWidth, kHeight);
        route.run(spoilt, fromSpoilt);
        route.run(zeroed, fromZeroed);
        route.run(clean, fromClean);
        const std::string what = route.what + ", " + pair.what + (opaque ? ", opaque" : ", transparent");
        for (long y = 0; y < kHeight; ++y)
          for (long x = 0; x < kWidth; ++x) {
            bool own = false, near = false;
            for (const BadPixel& b : {pair.first, pair.second}) {
              own = own || (x == b.x && y == b.y);
              near = near || (std::labs(x - b.x) <= route.reachX && std::labs(y - b.y) <= route.reachY);
            }
            const Pix& got = At(fromSpoilt, x, y);
            if (own && route.keepsOwn) continue;
            ASSERT_TRUE(Finite(got)) << what << " at " << x << "," << y;
            ASSERT_TRUE(SameBits(got, At(fromZeroed, x, y))) << what << " at " << x << "," << y;
            if (!near) {
              ASSERT_LE(Distance(got, At(fromClean, x, y)), 1e-6) << what << " at " << x << "," << y;
            }
          }
      }
    }
}
