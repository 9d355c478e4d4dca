#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "BlurReference.h"
#include "image/BuildPixel.h"
#include "pixelops/blur/BlurPassKernels.h"

// The row passes against a direct weighted sum, on random 4K-wide rows of this build's pixels.
namespace {

using BlurReference::Premul;
constexpr double kWhite = double(BuildTraits::kWhiteLevel);
constexpr bool kInteger = BuildTraits::kIsInteger;

struct PassCase {
  float radius;
  bool triangle;
};

const PassCase kCases[] = {{0.05f, false}, {0.3f, false}, {0.5f, false}, {1.0f, false}, {2.3f, false},
                           {3.7f, false},  {17.5f, false}, {50.0f, false}, {0.05f, true}, {0.5f, true},
                           {1.0f, true},   {2.3f, true},   {3.7f, true},   {17.5f, true}, {50.0f, true}};

void RunFloatPass(const PassCase& c, TestImage<Pix>& dst, TestImage<Pix>& src) {
  if (c.triangle)
    BlurPasses::TrianglePassFloat<Pix>(dst.View(), src.View(), c.radius, 0, src.height);
  else
    BlurPasses::BoxPassFloat<Pix>(dst.View(), src.View(), c.radius, 0, src.height);
}

// Checks output pixel (x, y) of a transposed pass against the reference value.
void ExpectNear(const Pix& got, const Premul& want, bool opaque, const char* what, long x, long y) {
  const double a = double(got.alpha) / kWhite;
  // The integer builds round each channel once more.
  const double step = kInteger ? 0.5 / kWhite + 1e-9 : 0.0;
  if (opaque) {
    // An opaque neighbourhood stays exactly opaque.
    ASSERT_EQ(got.alpha, BuildTraits::kWhite) << what << " x " << x << " y " << y;
    for (int c = 1; c < 4; ++c) {
      const double g = double((&got.alpha)[c]) / kWhite;
      const double tol = std::max(1e-4 * std::fabs(want[size_t(c)]), 1e-6) + step;
      ASSERT_NEAR(g, want[size_t(c)], tol) << what << " channel " << c << " x " << x << " y " << y;
    }
  } else {
    const double tol = 2e-3 + 2 * step;
    ASSERT_NEAR(a, want[0], tol) << what << " alpha x " << x << " y " << y;
    for (int c = 1; c < 4; ++c) {
      const double g = double((&got.alpha)[c]) / kWhite * a;
      ASSERT_NEAR(g, want[size_t(c)], tol) << what << " channel " << c << " x " << x << " y " << y;
    }
  }
}

void CheckFloatPasses(bool opaque) {
  const long width = 3840, height = 19;  // one block of 16 rows and three single rows
  TestImage<Pix> src(width, height);
  BlurReference::FillRandom(src, opaque ? 7u : 11u, opaque);
  for (const PassCase& c : kCases) {
    TestImage<Pix> dst(height, width);
    RunFloatPass(c, dst, src);
    for (long y = 0; y < height; ++y) {
      auto want = BlurReference::Row(&src.At(0, y), width, c.radius, c.triangle);
      for (long x = 0; x < width; ++x) {
        ExpectNear(dst.At(y, x), want[size_t(x)], opaque, c.triangle ? "triangle" : "box", x, y);
        if (::testing::Test::HasFatalFailure()) {
          ADD_FAILURE() << "radius " << c.radius;
          return;
        }
      }
    }
  }
}

}  // namespace

TEST(BlurPassFloat, OpaqueRowsMatchDirectWeightedSum) { CheckFloatPasses(true); }

TEST(BlurPassFloat, TransparentRowsMatchDirectWeightedSumPremultiplied) { CheckFloatPasses(false); }

TEST(BlurPassFloat, TinyAndZeroRadiiAndFullyTransparentRows) {
  TestImage<Pix> src(5, 2), dst(2, 5);
  // Row 0 fully transparent: never a division by zero, always transparent.
  for (long x = 0; x < 5; ++x) src.At(x, 1) = MakePix<Pix>(1, 0.2 * double(x), 0.5, 1);
  for (const PassCase& c : kCases) {
    RunFloatPass(c, dst, src);
    for (long x = 0; x < 5; ++x) EXPECT_TRUE(SamePixel(dst.At(0, x), Pix::Transparent)) << c.radius;
  }
  // A zero radius is an exact transposed copy.
  BlurPasses::BoxPassFloat<Pix>(dst.View(), src.View(), 0.0f, 0, 2);
  for (long x = 0; x < 5; ++x) EXPECT_TRUE(SamePixel(dst.At(1, x), src.At(x, 1)));
  BlurPasses::TrianglePassFloat<Pix>(dst.View(), src.View(), 0.0f, 0, 2);
  for (long x = 0; x < 5; ++x) EXPECT_TRUE(SamePixel(dst.At(1, x), src.At(x, 1)));
}

TEST(BlurPassFloat, BoxRadiusOneAveragesThreeTaps) {
  TestImage<Pix> src(3, 1), dst(1, 3);
  src.At(0, 0) = MakePix<Pix>(1, 0, 0, 0);
  src.At(1, 0) = MakePix<Pix>(1, 0, 0, 0);
  src.At(2, 0) = MakePix<Pix>(1, 1, 0, 0);
  BlurPasses::BoxPassFloat<Pix>(dst.View(), src.View(), 1.0f, 0, 1);
  const double want[] = {0.0, 1.0 / 3.0, 2.0 / 3.0};
  for (long x = 0; x < 3; ++x) {
    EXPECT_EQ(dst.At(0, x).alpha, BuildTraits::kWhite);
    EXPECT_NEAR(double(dst.At(0, x).red) / kWhite, want[x], kInteger ? 0.5 / kWhite : 1e-6);
  }
}

// A source larger than the destination writes only the overlap (the passes once overran it).
TEST(BlurPassFloat, LargerSourceWritesOnlyTheOverlap) {
  TestImage<Pix> src(40, 30);
  BlurReference::FillRandom(src, 3, true);
  const long pad = 64;
  TestImage<Pix> dst(20, 25, pad);  // 20 columns (source rows), 25 rows (source columns)
  std::vector<uint8_t> guard(dst.bytes.size() + 4096, 0xAB);
  ImageView view{guard.data(), dst.rowBytes, dst.width, dst.height, BuildTraits::kBitsPerPixel};
  BlurPasses::BoxPassFloat<Pix>(view, src.View(), 3.0f, 0, src.height);
  BlurPasses::TrianglePassFloat<Pix>(view, src.View(), 3.0f, 0, src.height);
  for (size_t i = dst.bytes.size(); i < guard.size(); ++i) ASSERT_EQ(guard[i], 0xAB) << i;
  for (long y = 0; y < dst.height; ++y)
    for (long b = dst.width * long(sizeof(Pix)); b < dst.rowBytes; ++b)
      ASSERT_EQ(guard[size_t(y * dst.rowBytes + b)], 0xAB) << "padding of row " << y;
  auto want = BlurReference::Row(&src.At(0, 7), 40, 3.0, true);
  const Pix& got = reinterpret_cast<const Pix*>(guard.data() + 24 * dst.rowBytes)[7];
  ExpectNear(got, want[24], true, "clipped triangle", 24, 7);
}

// Past a bright run and the kernel's reach the running sums keep a rounding residue (about
// 1e-16 of alpha, with colour residues of the same size): the pixels there are transparent,
// all zero, not that residue over itself.
TEST(BlurPassFloat, TransparentStretchAfterABrightRunIsAllZero) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const long width = 400;
  for (int trial = 0; trial < 100; ++trial) {
    TestImage<Pix> src(width, 1), dst(1, width);
    const float radius = float(0.3 + 20.0 * unit(rng));
    const long run = 50 + long(unit(rng) * 100.0);
    for (long x = 0; x < run; ++x)
      src.At(x, 0) = MakePix<Pix>(unit(rng) < 0.5 ? 1.0 : unit(rng), unit(rng), unit(rng), unit(rng));
    for (bool triangle : {false, true}) {
      RunFloatPass(PassCase{radius, triangle}, dst, src);
      for (long x = run + long(std::ceil(radius)) + 2; x < width; ++x)
        ASSERT_TRUE(SamePixel(dst.At(0, x), Pix::Transparent))
            << (triangle ? "triangle" : "box") << " radius " << radius << " run " << run << " at " << x;
    }
  }
}
