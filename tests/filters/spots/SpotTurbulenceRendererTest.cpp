// The vortex renderer against the reference worked out directly: the record's constants, the
// vortex list, every pixel's sample position, and the pixel sampled there (by the accessor,
// and by a brute-force bilinear read of the source).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TurbulenceReference.h"
#include "TurbulenceTestSupport.h"
#include "filters/distort/DistortReference.h"
#include "image/PixWorldAccessor.h"

namespace {

using namespace turbulencetest;
using SpotTurbulenceFilterNS::Vortex;

// The mean radius and the reach factor e of a vortex, from what the record keeps of it.
double RadiusOf(const Vortex& v) { return 1.0 / std::sqrt(2.0 * double(v.mFalloff)) - 0.00001; }
// Undoes the record's formulas. The falloff is 0.5 / (R + 0.00001) squared, so 1 / sqrt(2 x
// falloff) gives R + 0.00001; a falloff of 0.005 means a radius of about 10. The vertical extent
// from centre to mYMax is e times R, and dividing by R leaves e.
double ReachFactorOf(const Vortex& v) { return (double(v.mYMax) - double(v.mY)) / RadiusOf(v); }

TEST(SpotTurbulenceRenderer, FrameConstants) {
  struct Case {
    const char* name;
    long w, h;
    float aspect;
    double factor, size, amplitude, cutoff, reach;
  };
  // The first frame has an area of 720 x 486 x 0.9 = 314928 full-resolution pixels, which makes
  // the factor exactly 1: size 50 x 0.2 = 10, amplitude 60 / 40 = 1.5, reach 1.5 / 1.5 + 2.5 =
  // 3.5. In the second the factor is sqrt(8294400 / 314928) = 5.132; size, amplitude and reach
  // grow with it, but the cutoff stays at 1.5 / 1.5 + 4 = 5 because it is taken from the unscaled
  // amplitude.
  const Case cases[] = {{"720 x 486 at pixel aspect 0.9", 720, 486, 0.9f, 1.0, 10.0, 1.5, 5.0, 3.5},
                        {"3840 x 2160", 3840, 2160, 1.0f, 5.132, 51.32, 7.698, 5.0, 7.632}};
  for (const Case& c : cases) {
    TapHost host;
    host.pixelAspect = c.aspect;
    const PixWorld source(1, 1);
    const PixWorld dest(int(c.w), int(c.h));
    WithRenderer(host, Settings{}, source, dest, 0.0, nullptr, [&](SpotTurbulenceRenderer&, SpotTurbulenceParams& p) {
      EXPECT_NEAR(SpotTurbulenceRenderer::FrameFactor(float(c.w), float(c.h), p.mScaleX, p.mScaleY), c.factor, 1e-3)
          << c.name;
      EXPECT_EQ(p.mVortexCount, 600) << c.name;
      EXPECT_NEAR(p.mVortexSize, c.size, 1e-2) << c.name;
      // The amplitude changes sign along the list as vortices are drawn, so only its magnitude is
      // compared.
      EXPECT_NEAR(std::fabs(p.mAmplitude), c.amplitude, 1e-3) << c.name;
      EXPECT_NEAR(p.mCutoff, c.cutoff, 1e-6) << c.name;
      EXPECT_FLOAT_EQ(p.mDirection, -180.0f) << c.name;
      ASSERT_GT(p.mActiveVortexCount, 0) << c.name;
      EXPECT_LT(p.mActiveVortexCount, 600) << c.name;
      // The tolerance is wider than for the other constants because the factor is recovered by
      // subtracting two float positions and dividing by a radius that was itself recovered from a
      // float.
      for (int i = 0; i < p.mActiveVortexCount; ++i)
        ASSERT_NEAR(ReachFactorOf(p.mVortices[i]), c.reach, 2e-3) << c.name << " vortex " << i;
    });
  }
}

// Count x size above 15000 shrinks both by one factor: 1000 x 40 becomes 612 x 24.49.
TEST(SpotTurbulenceRenderer, LoadCap) {
  TapHost host;
  const PixWorld source(1, 1);
  const PixWorld dest(648, 486);
  Settings s;
  // Complexity 100 asks for 100 x 10 = 1000 vortices and size 200 for 200 x 0.2 = 40. Their
  // product is 40000, so both shrink by sqrt(15000 / 40000) = 0.6124, and the count is cut down to
  // a whole number.
  s.complexity = 100;
  s.size = 200;
  WithRenderer(host, s, source, dest, 0.0, nullptr, [](SpotTurbulenceRenderer&, SpotTurbulenceParams& p) {
    EXPECT_EQ(p.mVortexCount, 612);
    // The cap acts before the size is scaled to the frame, so the frame factor is divided out to
    // compare the capped size itself.
    EXPECT_NEAR(p.mVortexSize / SpotTurbulenceRenderer::FrameFactor(648, 486, 1, 1), 24.4949, 1e-3);
  });
}

struct ListCase {
  double seed;
  bool invert;
  int32_t shape;
};

std::string NameOf(const ListCase& c) {
  return "seed " + std::to_string(int(c.seed)) + (c.invert ? " inverted" : "") +
         (c.shape == kSpotNone ? " no spot" : " circle");
}

// A circle off the centre, so that the keep tests drop vortices on every side of it.
Settings ListSettings(const ListCase& c) {
  // In a 64 x 48 frame with square pixels at full scale the centre is (25.6, 21.6) and the edge
  // point (48, 24), a radius of about 22.5. The amplitude is above the default so that
  // displacements are large enough to tell in so small a frame.
  Settings s;
  s.seed = c.seed;
  s.invert = c.invert;
  s.shape = c.shape;
  s.size = 100;
  s.amplitude = 200;
  s.p1x = 0.4;
  s.p1y = 0.45;
  s.p2x = 0.75;
  s.p2y = 0.5;
  return s;
}

// Seed 31999 lies just below the upper limit of 32000. The last case asks for inversion without a
// spot, which must act as if it were not inverted.
const ListCase kListCases[] = {{1, false, kSpotCircle},  {2, false, kSpotCircle}, {31999, false, kSpotCircle},
                               {1, true, kSpotCircle},   {2, true, kSpotCircle},  {31999, true, kSpotCircle},
                               {1, false, kSpotNone},    {2, true, kSpotNone}};

TEST(SpotTurbulenceRenderer, VortexListMatchesTheReference) {
  for (const ListCase& c : kListCases)
    for (double time : {0.0, 1.7}) {
      TapHost host;
      host.pixelAspect = 0.9f;
      const PixWorld source(64, 48);
      const PixWorld dest(64, 48);
      const Settings s = ListSettings(c);
      const Reference ref(FrameOf(host, 64, 48), s, time);
      WithRenderer(host, s, source, dest, time, nullptr, [&](SpotTurbulenceRenderer&, SpotTurbulenceParams& p) {
        const std::string what = NameOf(c) + " at " + std::to_string(time);
        EXPECT_EQ(p.mVortexCount, ref.count) << what;
        EXPECT_NEAR(p.mCutoff, ref.cutoff, 1e-5) << what;
        // The two lists are compared by index, so equal lengths must be established first, and the
        // order of the kept vortices counts as well. A failed ASSERT leaves only this callback, so
        // the remaining cases still run.
        ASSERT_EQ(p.mActiveVortexCount, int(ref.kept.size())) << what;
        EXPECT_GT(p.mActiveVortexCount, 0) << what;
        EXPECT_LT(p.mActiveVortexCount, p.mVortexCount) << what << ": the keep tests dropped nothing";
        for (size_t i = 0; i < ref.kept.size(); ++i) {
          const Vortex& v = p.mVortices[i];
          const RefVortex& r = ref.kept[i];
          ASSERT_NEAR(v.mX, r.x, 1e-3) << what << " vortex " << i;
          ASSERT_NEAR(v.mY, r.y, 1e-3) << what << " vortex " << i;
          // Strength is signed, so this also checks where the sign flips fall in the list. The
          // tolerance is mostly relative, since the radius and with it the strength varies by a
          // factor of up to four.
          ASSERT_NEAR(v.mStrength, r.strength, 1e-5 * std::fabs(r.strength) + 1e-6) << what << " vortex " << i;
          ASSERT_NEAR(v.mFalloff, r.falloff, 1e-5 * r.falloff) << what << " vortex " << i;
          ASSERT_NEAR(v.mYMin, r.yMin, 1e-3) << what << " vortex " << i;
          ASSERT_NEAR(v.mYMax, r.yMax, 1e-3) << what << " vortex " << i;
        }
      });
    }
}

// A 64 x 48 render in three layouts: every pixel's sample position against the reference's
// sums, and the pixel the accessor reads there (the source pixel itself where nothing moves it).
TEST(SpotTurbulenceRenderer, SamplePositionsAndPixelsMatchTheReference) {
  const distorttest::Layout layouts[] = {{"square", 64, 48, 1.0f, 1, 1.0, 1.0},
                                         {"pixel aspect 0.9", 64, 48, 0.9f, 1, 1.0, 1.0},
                                         {"half resolution", 64, 48, 1.0f, 2, 0.5, 0.5}};
  // Weights go from 0 to 1 in tenths with jumps between neighbours: (1, 1) gives 8 / 10, while (2,
  // 1) gives 11 % 11 = 0, a pixel that must stay still amid moving ones.
  auto chooser = [](long x, long y) { return double((x * 3 + y * 5) % 11) / 10.0; };
  for (const distorttest::Layout& layout : layouts)
    for (const ListCase& c : kListCases)
      for (bool withMap : {false, true})
        for (int quality : {0, 2}) {
          TapHost host;
          layout.SetUp(host);
          host.quality = quality;
          const long w = layout.w, h = layout.h;
          const PixWorld source = SmoothPicture(w, h);
          const PixWorld dest{int(w), int(h)};
          auto map = distorttest::MakeWeightMap(w, h, chooser);
          const Settings s = ListSettings(c);
          const double time = 0.8;
          // Without a map the reference gets an empty function, which it takes as weight 1
          // everywhere. With one, it gets the chooser through StoredWeight and not the raw
          // function.
          const Reference ref(FrameOf(host, w, h), s, time,
                              withMap ? distorttest::StoredWeight(chooser) : std::function<double(long, long)>());
          const std::string what = std::string(layout.name) + ", " + NameOf(c) + (withMap ? ", chooser" : "") +
                                   ", quality " + std::to_string(quality);
          WithRenderer(host, s, source, dest, time, withMap ? map.get() : nullptr,
                       [&](SpotTurbulenceRenderer& renderer, SpotTurbulenceParams& p) {
                         // The positions come from the same record that Render then uses, stored
                         // row by row, so pixel (x, y) is at y * w + x. Checking them apart from
                         // the pixels tells a wrong displacement from wrong sampling.
                         const Positions at(host, source, dest, p);
                         renderer.Render();
                         const PixWorldAccessor sampler(source);
                         int moved = 0, misses = 0;
                         for (long y = 0; y < h; ++y)
                           for (long x = 0; x < w; ++x) {
                             double rx, ry;
                             ref.SamplePosition(x, y, rx, ry);
                             const float px = at.x[size_t(y * w + x)], py = at.y[size_t(y * w + x)];
                             // The counter rises only when a comparison fails, because it comes
                             // after the &&. Every miss is thus counted, but only the first five
                             // of a render are printed, shared between positions and pixels.
                             if ((std::fabs(px - rx) > 1e-3 || std::fabs(py - ry) > 1e-3) && misses++ < 5)
                               ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") samples (" << px << ", "
                                             << py << "), the reference (" << rx << ", " << ry << ")";
                             if (std::hypot(rx - double(x), ry - double(y)) > 0.1) ++moved;
                             // Exact equality is meant: a pixel that nothing displaces must come
                             // back as the source pixel, not as a sample taken at its own
                             // position.
                             const bool still = px == float(x) && py == float(y);
                             const Pix want = still        ? source.Line(int(y)).pixels[x]
                                              : quality == 2 ? sampler.Pixel(px, py)
                                                             : sampler.PixelNearestNeighbor(px, py);
                             const Pix got = dest.Line(int(y)).pixels[x];
                             if (!SamePixel(got, want) && misses++ < 5)
                               ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is not the sample at ("
                                             << px << ", " << py << ")";
                           }
                         EXPECT_EQ(misses, 0) << what;
                         // Guards against a pass on a nearly still image: for 64 x 48, more than
                         // 153 pixels must be displaced by over a tenth of a pixel.
                         EXPECT_GT(moved, w * h / 20) << what << ": too few pixels displaced to tell";
                       });
        }
}

// At high quality each pixel is the bilinear blend of the four source pixels about the
// reference's position, colour weighted by alpha, worked out here by brute force.
TEST(SpotTurbulenceRenderer, HighQualityIsBilinearAtTheReferencePosition) {
  using multipasstest::kWhite;
  using multipasstest::Px;
  const long w = 64, h = 48;
  const PixWorld source = SmoothPicture(w, h);
  const multipasstest::Image in = multipasstest::Read(source);
  for (const ListCase& c : kListCases) {
    TapHost host;
    const Settings s = ListSettings(c);
    // The time must be the same 0.8 as in the render below, or the vortices stand elsewhere and no
    // pixel would be comparable.
    const Reference ref(FrameOf(host, w, h), s, 0.8);
    const multipasstest::Image out = multipasstest::Read(Rendered(host, s, source, 0.8));
    double worst = 0;
    for (long y = 0; y < h; ++y)
      for (long x = 0; x < w; ++x) {
        double rx, ry;
        ref.SamplePosition(x, y, rx, ry);
        const long x0 = long(std::floor(rx)), y0 = long(std::floor(ry));
        const double fx = rx - double(x0), fy = ry - double(y0);
        double alpha = 0, colour[3] = {0, 0, 0};
        for (int k = 0; k < 4; ++k) {
          // Bit 0 of k picks the column and bit 1 the row. With fx = 0.25 and fy = 0.5 the four
          // weights are 0.375, 0.125, 0.375 and 0.125.
          const long i = x0 + (k & 1), j = y0 + (k >> 1);
          // The reference mirrors positions into 0 to w - 1 and 0 to h - 1, so a neighbour falls
          // outside only when the position is exactly on the last column or row. Its weight is
          // then 0 and skipping it loses nothing.
          if (i < 0 || j < 0 || i >= w || j >= h) continue;
          const double weight = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
          const Px& p = in.at(i, j);
          alpha += weight * p[0];
          for (int ch = 0; ch < 3; ++ch) colour[ch] += weight * p[0] * p[size_t(ch + 1)];
        }
        const Px& got = out.at(x, y);
        worst = std::max(worst, std::fabs(got[0] - alpha) / kWhite);
        // Colours are compared multiplied by alpha. This avoids a division where alpha is 0, and
        // lets a colour count for less where the pixel is nearly transparent.
        for (int ch = 0; ch < 3; ++ch)
          worst = std::max(worst, std::fabs(got[size_t(ch + 1)] * got[0] - colour[ch]) / (kWhite * kWhite));
      }
    // Positions within 1e-3 and the sampler's 1/256 steps, on gradients of about 0.1 per pixel.
    EXPECT_LT(worst, multipasstest::kInteger ? 4.0 / kWhite + 1e-3 : 1e-3) << NameOf(c);
  }
}

}  // namespace
