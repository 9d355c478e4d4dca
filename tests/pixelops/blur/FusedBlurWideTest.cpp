#include <gtest/gtest.h>

#include <memory>

#include "BlurWorlds.h"
#include "compat/Multiprocessing.h"
#include "params/ParamsTestHost.h"
#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/maputil/RowJobs.h"
#include "platform/cpu/CpuFeatures.h"

// The fused box blur on 256-bit registers against the same route on two-channel steps, and
// against the two separate passes on the calling thread: the same pixels, bit for bit, on
// sizes that are not a multiple of any vector or segment, one-column images and short tiles.
namespace {

struct NoProgress : PassProgress {
  void progress(long, long, double, double) override {}
};

using BlurWorlds::At;
using BlurWorlds::RandomWorld;

void InlineRunner(Host*, int count, const std::function<void(int)>& run) {
  for (int g = 0; g < count; ++g) run(g);
}

struct ImageSize {
  int w, h;
};

void ExpectSame(const PixWorld& got, const PixWorld& want, const char* what, ImageSize s, float h, float v) {
  for (long y = 0; y < got.GetHeight(); ++y)
    for (long x = 0; x < got.GetWidth(); ++x)
      ASSERT_TRUE(SamePixel(At(got, x, y), At(want, x, y)))
          << what << " " << s.w << "x" << s.h << " radii " << h << "/" << v << " at " << x << "," << y;
}

}  // namespace

TEST(FusedBlurWide, WideStepsMatchThePlainOnesAndTheSeparatePasses) {
  if (!CpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  SetBankQueueProvider([](Host*) {
    static int sQueue;
    return reinterpret_cast<BankQueue*>(&sQueue);
  });
  RowJobs::SetGroupRunner(&InlineRunner);
  MPSetProcessorsForTesting(16);
  ParamsTestHost host;
  NoProgress progress;
  const ImageSize kSizes[] = {{1, 300}, {2, 41}, {3, 20}, {37, 23}, {611, 529}};
  const float kRadii[][2] = {{0.3f, 0.7f}, {1.0f, 2.5f}, {7.25f, 3.0f}, {60.0f, 1.5f}, {2.5f, 80.0f}, {300.0f, 700.0f}};
  unsigned seed = 40;
  for (const ImageSize& s : kSizes)
    for (bool opaque : {true, false}) {
      const PixWorld src = RandomWorld(s.w, s.h, ++seed, opaque);
      for (const auto& r : kRadii)
        for (bool forceFloat : {false, true}) {
          PixWorld wide(s.w, s.h), plain(s.w, s.h), separate(s.w, s.h);
          BlurPasses::AllowWideVectorsForTesting(true);
          PixWorldBoxBlur(progress, wide, src, &host, kSourceAlphaDecide).blur(r[0], r[1], true, forceFloat);
          BlurPasses::AllowWideVectorsForTesting(false);
          PixWorldBoxBlur(progress, plain, src, &host, kSourceAlphaDecide).blur(r[0], r[1], true, forceFloat);
          BlurPasses::AllowWideVectorsForTesting(true);
          PixWorldBoxBlur(progress, separate, src, nullptr, kSourceAlphaDecide).blur(r[0], r[1], true, forceFloat);
          ExpectSame(wide, plain, opaque ? "wide vs plain, opaque" : "wide vs plain, transparent", s, r[0], r[1]);
          ExpectSame(wide, separate, opaque ? "wide vs separate, opaque" : "wide vs separate, transparent", s, r[0],
                     r[1]);
        }
    }
  BlurPasses::AllowWideVectorsForTesting(true);
  MPSetProcessorsForTesting(0);
  RowJobs::SetGroupRunner(nullptr);
  SetBankQueueProvider(nullptr);
}
