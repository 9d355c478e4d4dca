// The bilinear forms against a scalar reference, in the three depths side by side.
#include <gtest/gtest.h>

#include <cmath>

#include "BottomUpImage.h"
#include "DepthTestSupport.h"
#include "image/PixWorldAccessor.h"
#include "image/PixelSampler.h"

namespace {
struct RefPixel {
  double a, r, g, b;  // fractions of full scale
};

template <typename P>
double Frac(typename PixelTraits<P>::Channel v) {
  return double(v) / double(PixelTraits<P>::kWhiteLevel);
}

// Direct weighted sum over the four neighbours with the sampler's documented weights
// (256ths from the fixed-point fractions), in double precision.
template <typename P>
RefPixel Reference(TestImage<P>& img, Fixed24Point p, bool premultiply, bool renormalise, double* coverage) {
  // Floor, not integer division, because positions left of or above the image are negative: h =
  // -76 gives column -1 and fraction 180, where division would give column 0.
  long h = long(std::floor(p.h / 256.0)), v = long(std::floor(p.v / 256.0));
  long fx = p.h - h * 256, fy = p.v - v * 256;
  long d = (fx * fy) / 256;
  const long nh[4] = {h, h + 1, h, h + 1}, nv[4] = {v, v, v + 1, v + 1};
  // However d was truncated, the four weights add up to 256. With both fractions at 128, d is 64
  // and each neighbour weighs 64.
  const long w[4] = {256 - fx - fy + d, fx - d, fy - d, d};
  double A = 0, R = 0, G = 0, B = 0, W = 0;
  for (int i = 0; i < 4; ++i) {
    bool inside = nh[i] >= 0 && nh[i] < img.width && nv[i] >= 0 && nv[i] < img.height;
    // A neighbour outside adds neither colour nor weight, so W ends up as the share of the sample
    // that lies on the image.
    if (!inside) continue;
    const P& n = img.At(nh[i], nv[i]);
    double wt = w[i] / 256.0, al = Frac<P>(n.alpha);
    // Premultiplying weighs each colour by its own alpha; the division by A at the end takes that
    // weight out again.
    double k = premultiply ? al : 1.0;
    A += wt * al;
    R += wt * k * Frac<P>(n.red);
    G += wt * k * Frac<P>(n.green);
    B += wt * k * Frac<P>(n.blue);
    W += wt;
  }
  if (coverage) *coverage = W;
  // Dividing by W undoes the fading at the borders. Coverage is stored before this, so the caller
  // still learns how much was inside.
  if (renormalise && W > 0) A /= W, R /= W, G /= W, B /= W;
  if (!premultiply) return {A, R, G, B};
  // Nothing visible contributed, so the colour is defined as zero and the division below is
  // avoided.
  if (A <= 0) return {0, 0, 0, 0};
  return {A, R / A, G / A, B / A};
}

template <typename P>
void ExpectNear(const P& got, const RefPixel& want, const char* what, Fixed24Point p) {
  double full = double(PixelTraits<P>::kWhiteLevel);
  // Integer depths round the sums and the premultiplied colour; dividing by a small alpha
  // magnifies that, so the colour tolerance grows as alpha falls.
  double alphaTol = PixelTraits<P>::kIsInteger ? 1.5 / full : 1e-5;
  double colourTol = PixelTraits<P>::kIsInteger ? (1.5 / full) / want.a + 2.0 / full : 1e-5;
  SCOPED_TRACE(::testing::Message() << what << " at h=" << p.h << " v=" << p.v);
  EXPECT_NEAR(Frac<P>(got.alpha), want.a, alphaTol);
  // Also keeps the tolerance above from mattering when alpha is 0, where its quotient is infinite.
  if (want.a * full >= 2.0) {  // below that the integer colour carries no information
    EXPECT_NEAR(Frac<P>(got.red), want.r, colourTol);
    EXPECT_NEAR(Frac<P>(got.green), want.g, colourTol);
    EXPECT_NEAR(Frac<P>(got.blue), want.b, colourTol);
  }
}
}  // namespace

template <typename P>
class Sampler : public ::testing::Test {};
TYPED_TEST_SUITE(Sampler, AllPixelTypes);

TYPED_TEST(Sampler, EveryFormMatchesTheReference) {
  using P = TypeParam;
  TestImage<P> img(4, 3, 12);
  for (long y = 0; y < 3; ++y)
    for (long x = 0; x < 4; ++x)
      img.At(x, y) = MakePix<P>((x + y) % 3 == 0 ? 1.0 : 0.25 + 0.2 * x, 0.1 * x + 0.3, 0.9 - 0.2 * y, 0.05 * (x * y));
  img.At(1, 1).alpha = 0;  // a transparent neighbour contributes no colour
  // The stride is taken from the image, since its rows need not be packed.
  PixelSampler<P> s(img.bytes.data(), 4, 3, int32_t(img.rowBytes));
  // Covers all the border cases: -1.5 and 4.2 have both columns outside, -0.3 and 3.5 have one,
  // and whole numbers give the right-hand neighbour no weight.
  const float xs[] = {-1.5f, -0.3f, 0.0f, 0.5f, 1.25f, 2.7f, 3.0f, 3.5f, 3.99f, 4.2f};
  const float ys[] = {-0.6f, 0.0f, 0.5f, 1.3f, 2.5f, 2.9f, 3.4f};
  for (float x : xs)
    for (float y : ys) {
      Fixed24Point p = MakeFixed24Point(x, y);
      ExpectNear(s.Pixel(p), Reference(img, p, true, false, nullptr), "Pixel", p);
      ExpectNear(s.PixelNoAlphaPremult(p), Reference(img, p, false, false, nullptr), "NoAlphaPremult", p);
      // Alpha is never multiplied by itself, so the plain reference serves for the alpha-only
      // form.
      RefPixel alpha = Reference(img, p, false, false, nullptr);
      EXPECT_NEAR(Frac<P>(s.PixelAlphaOnly(p)), alpha.a, PixelTraits<P>::kIsInteger ? 1.5 / PixelTraits<P>::kWhiteLevel : 1e-5);
      double coverage = 0;
      RefPixel renormalised = Reference(img, p, true, true, &coverage);
      // No coverage can be -1, so a sampler that forgot to write it would be noticed.
      float gotCoverage = -1;
      P got = s.Pixel(p, gotCoverage);
      // With nothing covered there is no colour to renormalise, and the result must be exactly
      // transparent.
      if (coverage == 0) {
        EXPECT_TRUE(SamePixel(got, P::Transparent));
      } else {
        ExpectNear(got, renormalised, "Pixel with coverage", p);
      }
      EXPECT_NEAR(gotCoverage, coverage, 1e-6);
    }
}

TYPED_TEST(Sampler, EdgeCasesOfTheSampler) {
  using P = TypeParam;
  const auto full = PixelTraits<P>::kWhite;
  TestImage<P> img(4, 2);
  for (long y = 0; y < 2; ++y)
    for (long x = 0; x < 4; ++x) img.At(x, y) = MakePix<P>(1, 0.25 * x, 0.5, 1);
  PixelSampler<P> s(img.bytes.data(), 4, 2, int32_t(img.rowBytes));
  // Nearest: floor(x + 0.5).
  EXPECT_TRUE(SamePixel(s.PixelNearestNeighbor(-0.6f, 0), P::Transparent));
  // -0.4 + 0.5 floors to 0, the first column, while -0.6 + 0.5 floors to -1, outside. At 2.5 the
  // sum is 3, so a tie goes to the right.
  EXPECT_TRUE(SamePixel(s.PixelNearestNeighbor(-0.4f, 0), img.At(0, 0)));
  EXPECT_TRUE(SamePixel(s.PixelNearestNeighbor(2.5f, 0), img.At(3, 0)));
  // Far beyond the range of an int, so the position has to be turned away before it becomes an
  // index.
  EXPECT_TRUE(SamePixel(s.PixelNearestNeighbor(1e30f, 0), P::Transparent));
  // Half a pixel past the last column: half alpha, the column's colour undarkened.
  P edge = s.Pixel(3.5f, 0.0f);
  EXPECT_NEAR(Frac<P>(edge.alpha), 0.5, 1.0 / double(PixelTraits<P>::kWhiteLevel));
  EXPECT_EQ(edge.red, img.At(3, 0).red);
  EXPECT_EQ(edge.blue, full);
  float coverage = 0;
  // At the same position, this form moves the missing half out of alpha and into coverage.
  P covered = s.Pixel(MakeFixed24Point(3.5f, 0.0f), coverage);
  EXPECT_EQ(covered.alpha, full);
  EXPECT_EQ(covered.red, img.At(3, 0).red);
  EXPECT_EQ(coverage, 0.5f);
  P inside = s.Pixel(MakeFixed24Point(1.5f, 0.5f), coverage);
  EXPECT_EQ(coverage, 1.0f);
  EXPECT_EQ(inside.alpha, full);
  // All four neighbours outside.
  for (float x : {-5.0f, 10.0f}) {
    EXPECT_TRUE(SamePixel(s.Pixel(x, 0.0f), P::Transparent));
    EXPECT_TRUE(SamePixel(s.PixelNoAlphaPremult(x, 0.0f), P::Transparent));
    EXPECT_EQ(s.PixelAlphaOnly(MakeFixed24Point(x, 0.0f)), 0);
    EXPECT_TRUE(SamePixel(s.Pixel(MakeFixed24Point(x, 0.0f), coverage), P::Transparent));
    // Coverage still held 1 from the inner sample on the first pass, so the zero must have been
    // written.
    EXPECT_EQ(coverage, 0.0f);
  }
}

TYPED_TEST(Sampler, TransparentNeighbourGivesNoColourOnlyToThePremultipliedForm) {
  using P = TypeParam;
  TestImage<P> img(2, 1);
  img.At(0, 0) = MakePix<P>(1, 1, 0, 0);
  img.At(1, 0) = MakePix<P>(0, 0, 1, 0);
  PixelSampler<P> s(img.bytes.data(), 2, 1, int32_t(img.rowBytes));
  // Both pixels weigh one half. Premultiplied, red is 1 * 0.5 / 0.5, full scale, and the clear
  // green pixel adds nothing; the plain form averages both colours to one half.
  P premult = s.Pixel(0.5f, 0.0f);
  P plain = s.PixelNoAlphaPremult(0.5f, 0.0f);
  const auto full = PixelTraits<P>::kWhite;
  // Exact equality is asked of float alone, because an integer alpha of one half depends on
  // rounding.
  EXPECT_TRUE(SamePixel(premult, MakePix<P>(0.5, 1, 0, 0)) || PixelTraits<P>::kIsInteger);
  EXPECT_EQ(premult.red, full);
  EXPECT_EQ(premult.green, 0);
  EXPECT_NEAR(Frac<P>(plain.red), 0.5, 1.0 / double(PixelTraits<P>::kWhiteLevel));
  EXPECT_NEAR(Frac<P>(plain.green), 0.5, 1.0 / double(PixelTraits<P>::kWhiteLevel));
  EXPECT_NEAR(Frac<P>(plain.alpha), 0.5, 1.0 / double(PixelTraits<P>::kWhiteLevel));
}

TEST(Fixed24Point, FloatPositionsTruncateTowardZero) {
  // -0.3 * 256 = -76.8 is cut to -76. The arithmetic shift then yields column -1 and the mask 256
  // - 76 = 180, so the two parts fit together for negative positions as well.
  Fixed24Point p = MakeFixed24Point(-0.3f, 2.75f);
  EXPECT_EQ(p.h, -76);
  EXPECT_EQ(p.h >> 8, -1);
  EXPECT_EQ(p.h & 0xFF, 180);
  EXPECT_EQ(p.v, 704);
  // Positions too large for 32 bits stop at the limits, and NaN becomes 0, so no float reaches the
  // integer conversion out of range.
  Fixed24Point huge = MakeFixed24Point(1e30f, -1e30f);
  EXPECT_EQ(huge.h, INT32_MAX);
  EXPECT_EQ(huge.v, INT32_MIN);
  Fixed24Point nan = MakeFixed24Point(NAN, 0);
  EXPECT_EQ(nan.h, 0);
  // As one 64-bit value the vertical coordinate is the low half.
  static_assert(offsetof(Fixed24Point, v) == 0 && offsetof(Fixed24Point, h) == 4);
}

// The quotient is truncated: 50 over 100 gives 12750 / 100 = 127. Alpha 0 returns 0 instead of
// dividing, and 101 over 100 would be 257, which a byte would wrap to 1.
TEST(DivideByAlpha255, MatchesTheByteTable) {
  for (int a = 2; a < 256; ++a)
    for (int v = 0; v <= a; ++v) ASSERT_EQ(DivideByAlpha255(v, a), v * 255 / a) << v << "/" << a;
  EXPECT_EQ(DivideByAlpha255(1, 1), 255);
  EXPECT_EQ(DivideByAlpha255(0, 1), 0);
  EXPECT_EQ(DivideByAlpha255(200, 0), 0);
  EXPECT_EQ(DivideByAlpha255(101, 100), 255);  // above the alpha: limited instead of wrapping
}

TEST(PixWorldAccessor, ReadsTheBuildsWorlds) {
  PixWorld w(3, 2);
  Pix c = MakePix<Pix>(1, 0.5, 0.25, 0);
  // One pixel, column 2 of row 1, in the bottom right corner. The bilinear read there must still
  // be exact, as the neighbours outside have weight zero.
  w.Fill(ShortRect{1, 2, 2, 3}, c);
  PixWorldAccessor acc(w);
  EXPECT_EQ(acc.Width(), 3);
  EXPECT_EQ(acc.Height(), 2);
  EXPECT_TRUE(SamePixel(acc.PixelNearestNeighbor(2, 1), c));
  EXPECT_TRUE(SamePixel(acc.Pixel(2.0f, 1.0f), c));
  PixWorld empty;
  PixWorldAccessor none(empty);
  EXPECT_TRUE(SamePixel(none.Pixel(0.0f, 0.0f), Pix::Transparent));
}

// The accessor over a bottom-up image reads what the one over the same pixels stored top down
// reads, in every form, at every position: inside, on the edges and outside.
TEST(PixWorldAccessor, BottomUpReadsAsTheTopDownCopy) {
  const int w = 5, h = 4;
  PixWorld upright(w, h);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x)
      upright.Line(int(y)).pixels[x] =
          MakePix<Pix>((x + 2 * y) % 4 == 0 ? 0.0 : 0.2 * double(1 + (x * y) % 5), 0.1 * double(x) + 0.05 * double(y),
                       1.0 - 0.15 * double(y), 0.3 + 0.1 * double((x + y) % 3));
  BottomUpImage image(upright, 3);  // padded rows: row bytes are not width x pixel size
  // The cast selects the constructor that takes an XIImage, so this world reads the image's
  // pixels.
  const PixWorld flipped(static_cast<const XIImage*>(&image));
  const PixWorldAccessor top(upright), bottom(flipped);
  ASSERT_EQ(bottom.Width(), w);
  ASSERT_EQ(bottom.Height(), h);
  // The steps are 80 and 72 of 256ths, exact in fixed point, and they run through many different
  // fractions.
  for (float y = -1.5f; y <= float(h) + 0.75f; y += 0.3125f)
    for (float x = -1.25f; x <= float(w) + 0.75f; x += 0.28125f) {
      SCOPED_TRACE(::testing::Message() << "at " << x << "," << y);
      const Fixed24Point p = MakeFixed24Point(x, y);
      EXPECT_TRUE(SamePixel(bottom.PixelNearestNeighbor(x, y), top.PixelNearestNeighbor(x, y)));
      EXPECT_TRUE(SamePixel(bottom.Pixel(p), top.Pixel(p)));
      EXPECT_TRUE(SamePixel(bottom.PixelNoAlphaPremult(p), top.PixelNoAlphaPremult(p)));
      EXPECT_EQ(bottom.PixelAlphaOnly(p), top.PixelAlphaOnly(p));
      // Two different start values, so that coverage left unwritten in both forms cannot compare
      // equal.
      float coverageBottom = -1, coverageTop = -2;
      EXPECT_TRUE(SamePixel(bottom.Pixel(p, coverageBottom), top.Pixel(p, coverageTop)));
      EXPECT_EQ(coverageBottom, coverageTop);
    }
}
