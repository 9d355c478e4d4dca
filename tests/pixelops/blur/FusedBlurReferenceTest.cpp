#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "BlurWorlds.h"
#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/ParamsTestHost.h"
#include "pixelops/blur/BlurFusedKernels.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/maputil/RowJobs.h"

// Whole blurs (both passes, fused over tiles where the queue allows) against a direct
// separable weighted sum in double, on sizes that do not suit the tiles, the segments or the
// vector width; and the fused tiles' streamed and plain stores against each other.
namespace {

using BlurReference::Premul;
using BlurWorlds::At;
using BlurWorlds::RandomWorld;
constexpr double kWhite = double(BuildTraits::kWhiteLevel);

struct NoProgress : PassProgress {
  void progress(long, long, double, double) override {}
};

BankQueue* FakeQueue(Host*) {
  static int sQueue;
  return reinterpret_cast<BankQueue*>(&sQueue);
}
void InlineRunner(Host*, int count, const std::function<void(int)>& run) {
  for (int g = 0; g < count; ++g) run(g);
}

// The blurred image premultiplied, row-major: each source row blurred along x, then each
// column of that along y.
std::vector<Premul> Reference(const PixWorld& src, double horizontal, double vertical, bool triangle) {
  const long w = src.GetWidth(), h = src.GetHeight();
  std::vector<std::vector<Premul>> rows;
  for (long y = 0; y < h; ++y) rows.push_back(BlurReference::Row(&At(src, 0, y), w, horizontal, triangle));
  const std::vector<double> weights = BlurReference::Weights(vertical, triangle);
  const long R = long(weights.size() / 2);
  double norm = 0;
  for (double v : weights) norm += v;
  std::vector<Premul> out(size_t(w * h));
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      Premul s{0, 0, 0, 0};
      for (long k = -R; k <= R; ++k) {
        const Premul& p = rows[size_t(std::clamp(y + k, 0L, h - 1))][size_t(x)];
        for (size_t c = 0; c < 4; ++c) s[c] += weights[size_t(k + R)] * p[c];
      }
      for (size_t c = 0; c < 4; ++c) out[size_t(y * w + x)][c] = s[c] / norm;
    }
  return out;
}

struct Case {
  int width, height;
  float horizontal, vertical;
  bool triangle, opaque, jobs;
};

// One column, one row, a 4K row plus one (segments of unequal fit), odd small sizes, a tall
// image with a wide horizontal radius, and radii beyond the image.
const Case kCases[] = {
    {1, 40, 3.0f, 2.5f, false, true, true},      {1, 40, 2.5f, 7.0f, true, false, true},
    {4001, 1, 5.0f, 5.0f, false, true, false},   {1, 3001, 5.0f, 50.0f, true, true, false},
    {3841, 20, 0.3f, 50.0f, false, true, true},  {3841, 21, 50.0f, 0.7f, true, false, true},
    {37, 23, 7.25f, 3.0f, false, false, true},   {37, 23, 7.25f, 3.0f, true, true, true},
    {613, 531, 60.0f, 1.5f, false, true, true},  {613, 531, 5.0f, 5.0f, true, false, true},
    {300, 90, 400.0f, 120.0f, false, true, true}, {300, 90, 400.0f, 120.0f, true, false, true},
};

void ExpectNear(const Pix& got, const Premul& want, bool opaque, long x, long y) {
  // The integer builds (here in float arithmetic) round each pass's channels once.
  const double step = BuildTraits::kIsInteger ? 1.0 / kWhite + 1e-9 : 0.0;
  const double a = double(got.alpha) / kWhite;
  if (opaque) {
    ASSERT_EQ(got.alpha, BuildTraits::kWhite) << x << "," << y;
    for (int c = 1; c < 4; ++c) {
      const double tol = std::max(1e-4 * std::fabs(want[size_t(c)]), 1e-6) + step;
      ASSERT_NEAR(double((&got.alpha)[c]) / kWhite, want[size_t(c)], tol) << "channel " << c << " at " << x << "," << y;
    }
  } else {
    ASSERT_NEAR(a, want[0], 2e-3 + step) << "alpha at " << x << "," << y;
    for (int c = 1; c < 4; ++c)
      ASSERT_NEAR(double((&got.alpha)[c]) / kWhite * a, want[size_t(c)], 2e-3 + step)
          << "channel " << c << " at " << x << "," << y;
  }
}

}  // namespace

TEST(FusedBlurReference, AwkwardSizesMatchTheDirectSum) {
  SetBankQueueProvider(&FakeQueue);
  RowJobs::SetGroupRunner(&InlineRunner);
  MPSetProcessorsForTesting(16);
  ParamsTestHost host;
  NoProgress progress;
  for (const Case& c : kCases) {
    // The integer builds keep to the float passes here: their own passes round differently.
    if (BuildTraits::kIsInteger && !c.opaque) continue;
    const PixWorld src = RandomWorld(c.width, c.height, unsigned(c.width * 7 + c.height), c.opaque);
    PixWorld dst(c.width, c.height);
    Host* h = c.jobs ? &host : nullptr;
    if (c.triangle) {
      PixWorldTriangleBlur blur(progress, dst, src, h, kSourceAlphaDecide);
      EXPECT_EQ(blur.UsesJobs(), c.jobs);
      blur.blur(c.horizontal, c.vertical, true, true);
    } else {
      PixWorldBoxBlur blur(progress, dst, src, h, kSourceAlphaDecide);
      EXPECT_EQ(blur.UsesJobs(), c.jobs);
      blur.blur(c.horizontal, c.vertical, true, true);
    }
    const std::vector<Premul> want = Reference(src, c.horizontal, c.vertical, c.triangle);
    for (long y = 0; y < c.height; ++y)
      for (long x = 0; x < c.width; ++x) {
        ExpectNear(At(dst, x, y), want[size_t(y * c.width + x)], c.opaque, x, y);
        if (::testing::Test::HasFatalFailure()) {
          ADD_FAILURE() << (c.triangle ? "triangle " : "box ") << c.width << "x" << c.height << " radii "
                        << c.horizontal << "/" << c.vertical;
          MPSetProcessorsForTesting(0);
          RowJobs::SetGroupRunner(nullptr);
          SetBankQueueProvider(nullptr);
          return;
        }
      }
  }
  MPSetProcessorsForTesting(0);
  RowJobs::SetGroupRunner(nullptr);
  SetBankQueueProvider(nullptr);
}

// Rows padded by one float: every fourth destination row is aligned for streamed stores and
// the others are not. The pixels equal those of unpadded storage, whatever the alignment.
TEST(FusedBlurReference, StreamedAndPlainStoresGiveTheSamePixels) {
  const long w = 97, h = 45;
  TestImage<Pix> src(w, h), packed(w, h), padded(w, h, 4);
  BlurReference::FillRandom(src, 31, false);
  for (bool triangle : {false, true}) {
    const BlurPasses::SplitRadius hr = BlurPasses::Split(4.5f), vr = BlurPasses::Split(2.0f);
    const BlurShape shape = triangle ? BlurShape::kTriangle : BlurShape::kBox;
    auto run = [&](auto shapeTag, TestImage<Pix>& dst) {
      constexpr BlurShape kShape = decltype(shapeTag)::value;
      using Arith = BlurPasses::FloatArith<Pix>;
      BlurPasses::FusedPass<kShape, Pix, Arith> pass{hr, vr, BlurPasses::FloatArithOf<Pix>(shape, hr),
                                                     BlurPasses::FloatArithOf<Pix>(shape, vr), 16};
      BlurPasses::FusedScratch<Arith, Pix, kShape> scratch;
      for (long y = 0; y < h; y += 32)
        for (long x = 0; x < w; x += 40)
          BlurPasses::RunFusedTile(dst.View(), src.View(), pass,
                                   BlurPasses::FusedTile{x, std::min(x + 40, w), y, std::min(y + 32, h)}, scratch);
    };
    if (triangle) {
      run(std::integral_constant<BlurShape, BlurShape::kTriangle>{}, packed);
      run(std::integral_constant<BlurShape, BlurShape::kTriangle>{}, padded);
    } else {
      run(std::integral_constant<BlurShape, BlurShape::kBox>{}, packed);
      run(std::integral_constant<BlurShape, BlurShape::kBox>{}, padded);
    }
    for (long y = 0; y < h; ++y)
      for (long x = 0; x < w; ++x)
        ASSERT_TRUE(SamePixel(packed.At(x, y), padded.At(x, y))) << (triangle ? "triangle " : "box ") << x << "," << y;
  }
}
