#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "BlurWorlds.h"
#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/ParamsTestHost.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/maputil/RowJobs.h"

// The fused route (both passes over tiles on the job queue) against the two separate passes
// on the calling thread, and sixteen workers against one: the same pixels in every depth.
namespace {

struct NoProgress : PassProgress {
  void progress(long, long, double, double) override {}
};

using BlurWorlds::At;
using BlurWorlds::RandomWorld;

std::unique_ptr<PixWorldBlur> MakeBlur(bool triangle, PassProgress& progress, const PixWorld& dst,
                                       const PixWorld& src, Host* host) {
  if (triangle) return std::make_unique<PixWorldTriangleBlur>(progress, dst, src, host, kSourceAlphaDecide);
  return std::make_unique<PixWorldBoxBlur>(progress, dst, src, host, kSourceAlphaDecide);
}

// Counts the calls that spread work over groups: one for a fused blur, two for two passes.
std::atomic<int> sGroupCalls{0};
void CountingRunner(Host*, int count, const std::function<void(int)>& run) {
  ++sGroupCalls;
  for (int g = 0; g < count; ++g) run(g);
}

struct Case {
  float horizontal, vertical;
};
// Sub-unit, fractional, whole and wide radii (a wide one spans several segments), and
// radii beyond the image (the fused ring of rows is then as tall as the image).
const Case kCases[] = {{0.3f, 0.7f}, {1.0f, 2.5f}, {7.25f, 3.0f}, {60.0f, 1.5f}, {2.5f, 80.0f}, {300.0f, 700.0f}};

void ExpectSame(const PixWorld& got, const PixWorld& want, const char* what, const Case& c, bool triangle) {
  for (long y = 0; y < got.GetHeight(); ++y)
    for (long x = 0; x < got.GetWidth(); ++x)
      ASSERT_TRUE(SamePixel(At(got, x, y), At(want, x, y)))
          << what << (triangle ? " triangle " : " box ") << c.horizontal << "/" << c.vertical << " at " << x << ","
          << y;
}

}  // namespace

TEST(FusedBlur, MatchesTheTwoPassesInEveryDepth) {
  SetBankQueueProvider([](Host*) {
    static int sQueue;
    return reinterpret_cast<BankQueue*>(&sQueue);
  });
  RowJobs::SetGroupRunner(&CountingRunner);
  MPSetProcessorsForTesting(16);
  ParamsTestHost host;
  NoProgress progress;
  const int w = 610, h = 530;  // several segments and bands, with short last ones
  for (bool opaque : {true, false}) {
    const PixWorld src = RandomWorld(w, h, opaque ? 21 : 22, opaque);
    for (bool triangle : {false, true})
      for (bool forceFloat : {false, true})
        for (const Case& c : kCases) {
          PixWorld fused(w, h), separate(w, h);
          sGroupCalls = 0;
          MakeBlur(triangle, progress, fused, src, &host)->blur(c.horizontal, c.vertical, true, forceFloat);
          EXPECT_EQ(sGroupCalls.load(), 1);
          MakeBlur(triangle, progress, separate, src, nullptr)->blur(c.horizontal, c.vertical, true, forceFloat);
          ExpectSame(fused, separate, opaque ? "opaque" : "transparent", c, triangle);
        }
  }
  // Sizes that differ take the two passes as row groups on the queue: still the same pixels.
  const PixWorld src = RandomWorld(w, h, 23, false);
  PixWorld smaller(w - 7, h - 5), reference(w - 7, h - 5);
  sGroupCalls = 0;
  MakeBlur(true, progress, smaller, src, &host)->blur(7.25f, 60.0f, true, false);
  EXPECT_EQ(sGroupCalls.load(), 2);
  MakeBlur(true, progress, reference, src, nullptr)->blur(7.25f, 60.0f, true, false);
  ExpectSame(smaller, reference, "row groups", Case{7.25f, 60.0f}, true);
  MPSetProcessorsForTesting(0);
  RowJobs::SetGroupRunner(nullptr);
  SetBankQueueProvider(nullptr);
}

TEST(FusedBlur, SixteenWorkersMatchOne) {
  SetBankQueueProvider(&GetGlobalBankQueue);
  ParamsTestHost host;
  NoProgress progress;
  const int w = 900, h = 700;
  const PixWorld src = RandomWorld(w, h, 24, false);
  for (bool triangle : {false, true})
    for (const Case& c : {Case{2.5f, 7.25f}, Case{50.0f, 5.0f}}) {
      PixWorld one(w, h), sixteen(w, h);
      MPSetProcessorsForTesting(1);
      MakeBlur(triangle, progress, one, src, &host)->blur(c.horizontal, c.vertical, true, false);
      MPSetProcessorsForTesting(16);
      MakeBlur(triangle, progress, sixteen, src, &host)->blur(c.horizontal, c.vertical, true, false);
      ExpectSame(sixteen, one, "1 vs 16 workers", c, triangle);
    }
  MPSetProcessorsForTesting(0);
  SetBankQueueProvider(nullptr);
}

// A blur whose destination is its source (as the glow blurs its result in place) gives the
// pixels of a separate destination: every tile would otherwise read pixels other tiles had
// already blurred.
TEST(FusedBlur, InPlaceMatchesASeparateDestination) {
  SetBankQueueProvider(&GetGlobalBankQueue);
  MPSetProcessorsForTesting(16);
  ParamsTestHost host;
  NoProgress progress;
  const int w = 900, h = 700;
  for (bool opaque : {false, true}) {
    const PixWorld src = RandomWorld(w, h, opaque ? 25 : 26, opaque);
    for (bool triangle : {false, true})
      for (bool forceFloat : {false, true})
        for (const Case& c : {Case{2.5f, 7.25f}, Case{50.0f, 5.0f}}) {
          PixWorld separate(w, h), inPlace(w, h);
          inPlace.Duplicate(src);
          MakeBlur(triangle, progress, separate, src, &host)->blur(c.horizontal, c.vertical, true, forceFloat);
          MakeBlur(triangle, progress, inPlace, inPlace, &host)->blur(c.horizontal, c.vertical, true, forceFloat);
          ExpectSame(inPlace, separate, opaque ? "in place, opaque" : "in place", c, triangle);
        }
  }
  MPSetProcessorsForTesting(0);
  SetBankQueueProvider(nullptr);
}
