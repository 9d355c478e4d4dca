#include <gtest/gtest.h>

#include <memory>

#include "BlurWorlds.h"
#include "OddPixels.h"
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

// A job queue whose groups run one after another on the calling thread, as for 16 workers.
struct InlineJobs {
  InlineJobs() {
    SetBankQueueProvider([](Host*) {
      static int sQueue;
      return reinterpret_cast<BankQueue*>(&sQueue);
    });
    RowJobs::SetGroupRunner(&InlineRunner);
    MPSetProcessorsForTesting(16);
  }
  ~InlineJobs() {
    MPSetProcessorsForTesting(0);
    RowJobs::SetGroupRunner(nullptr);
    SetBankQueueProvider(nullptr);
  }
};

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
  const InlineJobs jobs;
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
}

// Where the wide kernels run, the fused box whose finish is the mix alone mixes on its
// registers, and the triangle that sums alpha and red alone steps two rows to a register:
// the pixels of the two-channel steps finishing a row at a time, pixel by pixel, on widths
// that are not a multiple of eight and tiles with a short last stripe. The sums take infinite
// samples as 0, but the mix toward the original's infinities makes NaN; no NaN comes in: the
// two kinds of steps may order the operands of a sum differently, and of two NaNs an addition
// keeps its first.
TEST(FusedBlurWide, WideStagesMatchTheTwoChannelStepsFinishingRows) {
  if (!CpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  const InlineJobs jobs;
  ParamsTestHost host;
  NoProgress progress;
  struct Size {
    int w, h;
  };
  struct Stage {
    bool triangle, keepsGreenAndBlue;
  };
  for (const Size s : {Size{37, 23}, Size{611, 300}, Size{250, 41}}) {
    PixWorld src(s.w, s.h);
    const std::vector<Pix> pixels = OddPixels::OddPixels(size_t(s.w) * size_t(s.h), unsigned(s.w), false);
    for (long y = 0; y < s.h; ++y)
      for (long x = 0; x < s.w; ++x) BlurWorlds::At(src, x, y) = pixels[size_t(y * s.w + x)];
    for (const Stage stage : {Stage{false, false}, Stage{true, true}, Stage{false, true}})
      for (float radius : {2.5f, 7.4478185f})
        for (float amount : {64.0f, 200.0f}) {
          BlurPasses::BlurPixelStages stages;
          stages.keepGreen = stages.keepBlue = stage.keepsGreenAndBlue;
          stages.mix = BlurPasses::BlurPixelStages::Mix::kAlphaAware;
          stages.mixAmount = amount;
          PixWorld wide(s.w, s.h), plain(s.w, s.h);
          for (bool allowed : {true, false}) {
            BlurPasses::AllowWideVectorsForTesting(allowed);
            const PixWorld& dest = allowed ? wide : plain;
            const bool fused =
                stage.triangle
                    ? PixWorldTriangleBlur(progress, dest, src, &host, kSourceAlphaDecide)
                          .blurWithStages(radius, radius, stages, &src)
                    : PixWorldBoxBlur(progress, dest, src, &host, kSourceAlphaDecide)
                          .blurWithStages(radius, radius, stages, &src);
            BlurPasses::AllowWideVectorsForTesting(true);
            ASSERT_TRUE(fused);
          }
          for (long y = 0; y < s.h; ++y)
            for (long x = 0; x < s.w; ++x)
              ASSERT_TRUE(OddPixels::SameBits(BlurWorlds::At(wide, x, y), BlurWorlds::At(plain, x, y)))
                  << s.w << "x" << s.h << (stage.triangle ? " triangle" : " box")
                  << (stage.keepsGreenAndBlue ? " alpha and red" : "") << " radius " << radius << " amount "
                  << amount << " at " << x << "," << y;
        }
  }
}
