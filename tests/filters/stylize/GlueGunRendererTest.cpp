// The glue renderer: the height map against a direct double-precision sum of the blob
// profiles, the wobbly draws against their own generator, records the setup left unfilled or
// damaged, and the lit pass against the shader called pixel by pixel, at 1 and 16 workers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "filters/stylize/gluegun/GlueGunDistortPass.h"
#include "filters/stylize/gluegun/GlueGunMapPass.h"
#include "filters/stylize/gluegun/GlueGunParams.h"
#include "filters/stylize/gluegun/GlueGunRenderer.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/queue/QueueTestSupport.h"
#include "lighting/BlobRIP.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "resample/area/AreaResample.h"

namespace GlueGunFilterNS {
namespace {

constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 480;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Blob {
  float x, y;  // fractions of the layer
  // A multiple of the layer's unit, its diagonal / 500. On the 720 by 480 layer the default 4
  // gives a radius of 6.92 pixels.
  float width = 4.0f;
};

struct DabSpec {
  std::vector<Blob> blobs;
  // With 1 each blob is moved by a wobble drawn from the seed. With 0 the seed and the wobble
  // fields have no effect on the reference sum.
  int32_t paintAction = 0;
  int32_t seed = 0;
  float strength = 1.0f;
  float wobbleWidth = 0.0f, wobbleHeight = 0.0f, wobbleSpeed = 0.0f, age = 0.0f;
};

// A set-up brush record of one stroke, one dab per entry, its samples in order.
void Fill(GlueGunParams& p, const std::vector<DabSpec>& dabs, float downsample = 1.0f) {
  // Both aspects are 1, so the downsample factor alone relates map pixels to full-size pixels.
  p.mInvPixelAspect = 1.0f;
  p.mFieldAspectY = 1.0f;
  p.mDownsampleX = p.mDownsampleY = downsample;
  p.mIsSetUp = true;
  size_t samples = 0;
  for (const DabSpec& d : dabs) samples += d.blobs.size();
  // Both count arrays have one entry because there is one stroke, which matches the default stroke
  // count of RenderMap.
  p.mDabCounts = std::make_unique<int32_t[]>(1);
  p.mSampleCounts = std::make_unique<int32_t[]>(1);
  p.mDabCounts[0] = int32_t(dabs.size());
  p.mSampleCounts[0] = int32_t(samples);
  p.mDabs = std::make_unique<GlueGunDab[]>(dabs.size());
  // Reserves at least one element, so a record without blobs still has a sample array that can be
  // addressed.
  p.mSamples = std::make_unique<GlueGunStrokeSample[]>(std::max<size_t>(samples, 1));
  // The samples of all dabs lie end to end and no start offset is stored here. A dab's first
  // sample is found by adding up mNumSamples of the dabs before it, so the order of the dabs must
  // match the order of the samples.
  size_t s = 0;
  for (size_t i = 0; i < dabs.size(); ++i) {
    const DabSpec& d = dabs[i];
    GlueGunDab& dab = p.mDabs[i];
    dab = GlueGunDab{};
    dab.mDensity = 1.0f;
    dab.mSeed = d.seed;
    dab.mPaintAction = d.paintAction;
    dab.mBlobInfluence = d.strength;
    dab.mWobbleWidth = d.wobbleWidth;
    dab.mWobbleHeight = d.wobbleHeight;
    dab.mWobbleSpeed = d.wobbleSpeed;
    dab.mAge = d.age;
    dab.mStrokeWidth = 4.0f;
    // No travel: the step is 0.99999 and the phase moves by it from sample to sample.
    dab.mNumSamples = int32_t(d.blobs.size());
    for (const Blob& b : d.blobs) p.mSamples[s++] = GlueGunStrokeSample{b.x, b.y, b.width};
  }
}

// The independent generator of the wobbly draws.
struct Lcg {
  uint32_t u;
  // The state wraps modulo 2^32 and bits 16 to 30 form the draw, so the result runs from 0 to 1
  // with both ends possible. Seed 0 steps to 12345, whose upper bits are 0, so its first draw is
  // exactly 0.
  double Next() {
    u = u * 1103515245u + 12345u;
    return double((u >> 16) & 0x7fffu) / 32767.0;
  }
};

// The blob sum evaluated in double at every pixel: no boxes, no blocks.
std::vector<double> ReferenceMap(const GlueGunParams& p, int32_t width, int32_t height,
                                 const std::vector<DabSpec>& dabs, const ChannelProcessMap* weights = nullptr) {
  std::vector<double> map(size_t(width) * size_t(height), 0.0);
  const double sx = double(p.mInvPixelAspect) * p.mDownsampleX, sy = double(p.mFieldAspectY) * p.mDownsampleY;
  // Dividing by the scales undoes the downsampling: a 360 by 240 map at 0.5 measures 720 by 480
  // again, so the unit stays 1.73066. Radii and distances are therefore in full-size pixels, while
  // the centres u and v are in map pixels.
  const double unit = std::hypot(width / sx, height / sy) / 500.0;
  for (const DabSpec& d : dabs) {
    // Seeded once per dab and not per blob, so the draws of a blob depend on how many attempts the
    // blobs before it used up. A negative seed such as -5 wraps to unsigned, which is well
    // defined.
    Lcg lcg{uint32_t(d.seed)};
    for (size_t j = 0; j < d.blobs.size(); ++j) {
      const Blob& b = d.blobs[j];
      double v = double(b.y) * height, u = double(b.x) * width;
      const double r = unit * b.width;
      if (d.paintAction == 1) {
        double rx, ry, r3, r4, r5;
        // Draws until (rx, ry) falls inside the unit circle. Each attempt takes all five numbers,
        // even one that is rejected, and the comma operators fix their order. Drawing the angles
        // only after acceptance would shift every later value.
        do {
          rx = 2 * lcg.Next() - 1, ry = 2 * lcg.Next() - 1, r3 = lcg.Next(), r4 = lcg.Next(), r5 = lcg.Next();
        } while (rx * rx + ry * ry > 1);
        // The phase is in degrees. In the seed 0 case, with age 2 and speed 30, blob 1 has
        // (0.99999 + 2) * 30 = 89.9997. It turns the first two angles only; the third comes from
        // its draw alone.
        const double phase = (double(j) * 0.99999 + d.age) * d.wobbleSpeed;
        const double k = M_PI / 180.0;
        const double a1 = (r3 * 360 - 180 + phase) * k, a2 = (r4 * 360 - 180 + phase) * k, a3 = (r5 * 360 - 180) * k;
        const double wx = d.wobbleWidth * rx, wy = d.wobbleHeight * ry;
        const double c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
        const double c3 = std::cos(a3), s3 = std::sin(a3);
        // The offset (wx, wy, 0) is turned about x by a1, about y by a2 and about z by a3, and the
        // depth is dropped. It is in full-size pixels, so sx and sy bring it to map pixels before
        // it is added to the centre.
        u += (c2 * c3 * wx + (s1 * s2 * c3 - c1 * s3) * wy) * sx;
        v += (c2 * s3 * wx + (s1 * s2 * s3 + c1 * c3) * wy) * sy;
      }
      // Comes after the wobble, so a blob that draws nothing still uses up its random numbers and
      // the blobs after it keep theirs. The negated comparison also catches a NaN radius as well
      // as zero and negative ones.
      if (!(r > 0) || !std::isfinite(r) || !std::isfinite(u) || !std::isfinite(v)) continue;
      for (int32_t i = 0; i < height; ++i)
        for (int32_t c = 0; c < width; ++c) {
          const double d2 = std::pow((v - i) / sy, 2) + std::pow((u - c) / sx, 2);
          if (!(d2 < r * r)) continue;
          double w = 1.0;
          if (weights != nullptr) {
            // The weight is read at the pixel being summed, not at the blob's centre, so one blob
            // can be weighed differently across its width. Integer cells count 1024 as full
            // weight.
            w = double(weights->Row(i)[c]);
            if constexpr (BuildTraits::kIsInteger) w /= 1024.0;
          }
          // The profile is 1 at the centre and reaches 0 smoothly at the radius; at half the
          // radius it is 0.75² = 0.5625. Blobs add without an upper limit, so heights above 1 are
          // normal where they overlap.
          map[size_t(i) * width + c] += std::pow(1 - d2 / (r * r), 2) * w * d.strength;
        }
    }
  }
  return map;
}

// The map pass as the renderer runs it: one row block per processor.
std::unique_ptr<Float32Map> RenderMap(GlueGunParams& p, int32_t width, int32_t height, unsigned processors = 4,
                                      int32_t strokes = 1) {
  // Set before the pass runs, since the number of processors decides how the rows are split into
  // blocks.
  ProcessorScope scope(processors);
  ScriptedHost host;
  const PixWorld world(width, height);
  auto map = std::make_unique<Float32Map>(height, width, 0, 0, false, false);
  // Stale values must be cleared by the pass.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) map->At(y, x) = 7.0f;
  // One world serves as both source and destination, because only the height map is looked at
  // afterwards.
  GenericXYProcess process(&host, &world, &world, true, 0);
  GlueGunMapPass pass(&host, &world, &world, p, *map, strokes);
  EXPECT_FALSE(process.Process(pass, kModeRowBlocks));
  return map;
}

void ExpectMapsEqual(const Float32Map& map, const std::vector<double>& reference, double tolerance = 1e-5) {
  int failures = 0;
  for (int32_t y = 0; y < map.Rows(); ++y)
    for (int32_t x = 0; x < map.Columns(); ++x) {
      const double want = reference[size_t(y) * map.Columns() + x];
      // The right side of && runs only for a mismatch, so every failure is counted but just the
      // first five are printed.
      if (std::fabs(map.At(y, x) - want) > tolerance && ++failures <= 5)
        ADD_FAILURE() << "at (" << x << ", " << y << "): " << map.At(y, x) << " vs " << want;
    }
  EXPECT_EQ(failures, 0);
}

TEST(GlueGunMapPassTest, LoneBlobHasTheLayerUnitsAndBox) {
  GlueGunParams p;
  // The fractions 0.5 and 0.5 put the centre exactly on pixel (360, 240), so the peak can be read
  // without interpolation.
  Fill(p, {DabSpec{{Blob{360.0f / kWidth, 240.0f / kHeight, 4.0f}}}});
  const auto map = RenderMap(p, kWidth, kHeight);
  // R = |(720, 480)| / 500 = 1.73066, r = 4 R = 6.9227: the peak is 1, and the profile
  // reaches 6 pixels out but not 7, at the box's half extent ⌊r + 1⌋.
  const double r = 4.0 * std::hypot(720.0, 480.0) / 500.0;
  EXPECT_NEAR(r, 6.9227, 1e-4);
  EXPECT_NEAR(map->At(240, 360), 1.0, 1e-6);
  // With r² = 47.92 this is (1 - 36 / 47.92)² = 0.0619. One pixel further out 49 exceeds r², so
  // the height there must be exactly 0.
  EXPECT_NEAR(map->At(240, 366), std::pow(1 - 36 / (r * r), 2), 1e-6);
  EXPECT_GT(map->At(246, 360), 0.0f);
  EXPECT_EQ(map->At(240, 367), 0.0f);
  EXPECT_EQ(map->At(233, 360), 0.0f);
  EXPECT_EQ(map->At(0, 0), 0.0f);
}

struct MapCase {
  const char* name;
  std::vector<DabSpec> dabs;
  float downsample = 1.0f;
};

TEST(GlueGunMapPassTest, MatchesTheBlobSum) {
  const float kBoundary = 120.0f / kHeight;  // four blocks of 120 rows
  // After the blobs the numbers are paint action, seed, strength, wobble width, height, speed and
  // age: "1, 0, 1.0f, 20.0f, 12.0f, 30.0f, 2.0f" is a wobble of 20 by 12 at speed 30 and age 2
  // from seed 0. The block boundary case centres blobs on rows 120 and 121.5 with radii of 10.4
  // and 6.9, so two blocks must each draw their part of both.
  const std::vector<MapCase> cases = {
      {"two overlapping blobs add", {DabSpec{{Blob{0.5f, 0.5f}, Blob{0.505f, 0.5f}}}}},
      {"across a block boundary", {DabSpec{{Blob{0.3f, kBoundary, 6.0f}, Blob{0.7f, kBoundary + 1.5f / kHeight}}}}},
      {"fractional centres and widths", {DabSpec{{Blob{0.1234f, 0.8765f, 2.5f}, Blob{0.9f, 0.05f, 10.0f}}}}},
      {"blobs past the edges", {DabSpec{{Blob{-0.005f, 0.5f, 10.0f}, Blob{1.002f, 1.0f, 10.0f}}}}},
      {"strength scales", {DabSpec{{Blob{0.4f, 0.4f}}, 0, 0, 0.35f}, DabSpec{{Blob{0.41f, 0.4f}}, 0, 0, 2.0f}}},
      {"width 0 draws nothing", {DabSpec{{Blob{0.5f, 0.5f, 0.0f}}}}},
      {"half resolution", {DabSpec{{Blob{0.5f, 0.5f}, Blob{0.25f, 0.26f, 7.0f}}}}, 0.5f},
      {"wobbly from seed 0",
       {DabSpec{{Blob{0.5f, 0.5f}, Blob{0.5f, 0.5f}, Blob{0.5f, 0.5f}}, 1, 0, 1.0f, 20.0f, 12.0f, 30.0f, 2.0f}}},
      {"wobbly from another seed, several dabs",
       {DabSpec{{Blob{0.3f, 0.6f}, Blob{0.32f, 0.6f}}, 1, 41, 1.0f, 8.0f, 30.0f, 10.0f, 0.0f},
        DabSpec{{Blob{0.6f, 0.3f}}, 1, -5, 0.5f, 15.0f, 15.0f, 0.0f, 7.0f}}},
      {"a huge radius covers the layer", {DabSpec{{Blob{0.5f, 0.5f, 1e30f}}}}},
      {"centres and radii that are not finite draw nothing",
       {DabSpec{{Blob{kNaN, 0.5f}, Blob{0.5f, kInf}, Blob{0.5f, 0.5f, kNaN}, Blob{0.5f, 0.5f, kInf},
                 Blob{1e30f, 0.5f}, Blob{0.5f, -1e30f, 1e30f}}}}},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.name);
    GlueGunParams p;
    Fill(p, c.dabs, c.downsample);
    // The map shrinks with the downsample factor, 720 by 480 to 360 by 240 at 0.5, while the blob
    // centres are fractions and need no change.
    const int32_t w = int32_t(kWidth * c.downsample), h = int32_t(kHeight * c.downsample);
    const auto map = RenderMap(p, w, h);
    ExpectMapsEqual(*map, ReferenceMap(p, w, h, c.dabs));
  }
}

TEST(GlueGunMapPassTest, HalfResolutionBlobsAreHalfAsWideAtTheSamePlaces) {
  GlueGunParams full, half;
  const std::vector<DabSpec> dabs = {DabSpec{{Blob{0.5f, 0.5f, 10.0f}}}};
  Fill(full, dabs);
  Fill(half, dabs, 0.5f);
  const auto a = RenderMap(full, kWidth, kHeight);
  const auto b = RenderMap(half, kWidth / 2, kHeight / 2);
  // One pixel in the half map spans two in the full one. The radius is 17.31 full pixels, so d = 8
  // compares heights near the rim at 16 and d = 9 compares zeros at 18.
  for (int32_t d = 0; d < 10; ++d) EXPECT_NEAR(b->At(120, 180 + d), a->At(240, 360 + 2 * d), 1e-6) << d;
}

TEST(GlueGunMapPassTest, ClipHeightWeighsBlobsByTheChooser) {
  ChannelProcessMap chooser(kHeight, kWidth, false, true);
  constexpr MapCell kHalf = BuildTraits::kIsInteger ? MapCell(512) : MapCell(0.5f);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) chooser.Row(y)[x] = x < 360 ? MapCell(0) : kHalf;
  // The first blob straddles column 360, where the weight jumps from 0 to one half, so it shows
  // that weighing is done per pixel. The other two lie wholly on one side each.
  const std::vector<DabSpec> dabs = {DabSpec{{Blob{0.5f, 0.5f, 10.0f}, Blob{0.25f, 0.5f}, Blob{0.75f, 0.5f}}}};
  GlueGunParams p;
  Fill(p, dabs);
  p.mChooserMap = &chooser;
  p.mClipHeight = true;
  const auto map = RenderMap(p, kWidth, kHeight);
  ExpectMapsEqual(*map, ReferenceMap(p, kWidth, kHeight, dabs, &chooser));
  EXPECT_EQ(map->At(240, 180), 0.0f);
  EXPECT_NEAR(map->At(240, 540), 0.5f, 1e-6);
  // Without "Clip Height" the chooser does not weigh the blobs.
  p.mClipHeight = false;
  EXPECT_NEAR(RenderMap(p, kWidth, kHeight)->At(240, 180), 1.0f, 1e-6);
}

TEST(GlueGunMapPassTest, WobblyDrawsFromSeedZero) {
  Lcg lcg{0};
  const double rx = 2 * lcg.Next() - 1, ry = 2 * lcg.Next() - 1;
  // The first draw from seed 0 is exactly 0, which maps to -1. Any nonzero ry then puts the point
  // outside the unit circle and forces a second attempt.
  EXPECT_EQ(rx, -1.0);
  EXPECT_NEAR(ry, 0.31034, 1e-5);
  EXPECT_NEAR(rx * rx + ry * ry, 1.0963, 1e-4);  // rejected
  // The accepted attempt starts at the sixth draw.
  GlueGunDab dab{};
  dab.mWobbleWidth = 10.0f;
  dab.mWobbleHeight = 10.0f;
  WobbleDraws draws(0);
  const WobbleOffset o = NextWobble(draws, dab, 0.0f);
  Lcg again{0};
  // Skips the whole rejected attempt: the three angle draws are used up along with the two
  // coordinates.
  for (int i = 0; i < 5; ++i) again.Next();
  const double ax = 2 * again.Next() - 1, ay = 2 * again.Next() - 1;
  ASSERT_LE(ax * ax + ay * ay, 1.0);
  // Wobble width and height are both 10, so the untilted offset is simply 10 times the accepted
  // point. With unequal sizes this bound would have to scale x and y separately.
  const double len = std::hypot(o.x, o.y), want = 10.0 * std::hypot(ax, ay);
  // A rotation keeps the offset's length only in its plane; the tilt shortens it.
  EXPECT_LE(len, want + 1e-4);
  EXPECT_GT(len, 0.0);
}

TEST(GlueGunMapPassTest, RecordsWithoutBlobsLeaveTheMapClear) {
  struct Case {
    const char* name;
    void (*make)(GlueGunParams&);
  };
  const Case cases[] = {
      {"unfilled record", [](GlueGunParams& p) {
         // The record claims to be set up but is given no count, dab or sample arrays.
         p.mInvPixelAspect = p.mFieldAspectY = p.mDownsampleX = p.mDownsampleY = 1.0f;
         p.mIsSetUp = true;
       }},
      {"no painted frames", [](GlueGunParams& p) { Fill(p, {}); }},
      {"dab counts without dabs", [](GlueGunParams& p) {
         Fill(p, {DabSpec{{Blob{0.5f, 0.5f}}}});
         // The counts still announce one dab with one sample, so the pass cannot rely on the
         // counts alone to decide that there is something to read.
         p.mDabs.reset();
       }},
      {"more samples claimed than reserved", [](GlueGunParams& p) {
         Fill(p, {DabSpec{{Blob{0.5f, 0.5f}}}});
         // The dab claims 2^30 samples while its stroke reserves none and the array holds one.
         // Following the dab's own count would read far past the end of the array.
         p.mDabs[0].mNumSamples = 1 << 30;
         p.mSampleCounts[0] = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlueGunParams p;
    c.make(p);
    // RenderMap fills the map with 7 beforehand, so zeros here show that the pass cleared it even
    // though it had no blob to draw.
    const auto map = RenderMap(p, 64, 48);
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(map->At(y, x), 0.0f) << x << ", " << y;
  }
}

// ---- the lit pass ----

using Channel = decltype(Pix{}.red);
// Conversion to an integer channel truncates, so the added half rounds to the nearest level; white
// plus one half still truncates to white. Float builds keep the value as it is.
Channel Level(float f) { return Channel(f * float(kBuildWhiteLevel) + (BuildTraits::kIsInteger ? 0.5f : 0.0f)); }

KRVLightParams Light(float noisePercent) {
  KRVLightParams l{};
  l.mLightOn = true;
  l.mAmbient = 0.25f;
  l.mDiffuse = 0.75f;
  l.mSpecular = 1.0f;
  l.mSpecularPower = 20.0f;
#if defined(KRV_BUILD_FLOAT)
  // Each build stores these two values in its own scale. Changing the ambient here means changing
  // mAmbient above and the matching number in every branch, or the builds no longer test the same
  // light.
  l.mAmbientFixed = 0.25f;
  l.mNonMetallic = 0.5f;
#elif defined(KRV_BUILD_8BIT)
  l.mAmbientFixed = 8192;
  l.mNonMetallic = 128;
#else
  l.mAmbientFixed = 2048;
  l.mNonMetallic = 16384;
#endif
  l.mColor.alpha = l.mColor.red = l.mColor.green = l.mColor.blue = Level(1.0f);
  l.mIntensity = 1.0f;
  // A noise of 5 percent gives 0.08 * 5 / 100 = 0.004, and 0 gives no noise. The fixed seed below
  // keeps noisy renders repeatable.
  l.mNoiseScale = 0.08f * noisePercent / 100.0f;
  l.mSeed = 3;
  // Very nearly of unit length: 0.09 + 0.09 + 0.81993 = 0.99993.
  l.mLightVector = Vector3{-0.3f, -0.3f, 0.9055f};
  return l;
}

void PaintSource(const PixWorld& world) {
  for (int32_t y = 0; y < world.GetHeight(); ++y) {
    Pix* row = world.Line(y).pixels;
    for (int32_t x = 0; x < world.GetWidth(); ++x) {
      // Red depends only on the column and green only on the row, so a pixel fetched from the
      // wrong place shows up in the channel of the axis that is off. Both ramps run from 0 to 1
      // inclusive and then start again.
      const float fx = float(x % 37) / 36.0f, fy = float(y % 23) / 22.0f;
      row[x].alpha = Level(1.0f);
      row[x].red = Level(fx);
      row[x].green = Level(fy);
      row[x].blue = Level(0.5f);
    }
  }
}

struct LitRender {
  std::unique_ptr<PixWorld> out;
  std::unique_ptr<Float32Map> map;
};

// The whole renderer on a test record, the map kept for the comparisons.
LitRender RenderGlue(GlueGunParams& p, const PixWorld& source, unsigned processors) {
  ProcessorScope scope(processors);
  ScriptedHost host;
  TestKeyFrame keyFrame;
  LitRender r;
  r.out = std::make_unique<PixWorld>(source.GetWidth(), source.GetHeight());
  GlueGunRenderer renderer(&host, keyFrame, source, *r.out, 1, p);
  renderer.Render();
  // The heights are drawn a second time from the same record rather than taken from the renderer.
  // They are the raw blob sums, so a test that expects smoothing has to apply it to this copy
  // itself.
  r.map = RenderMap(p, int32_t(source.GetWidth()), int32_t(source.GetHeight()), processors);
  return r;
}

bool SamePixels(const PixWorld& a, const PixWorld& b) {
  // Compares the visible pixels of each row and leaves out any padding between rows. Both worlds
  // must have the same size, since only the first one's is used.
  for (int32_t y = 0; y < a.GetHeight(); ++y)
    if (std::memcmp(a.Line(y).pixels, b.Line(y).pixels, size_t(a.GetWidth()) * sizeof(Pix)) != 0) return false;
  return true;
}

const std::vector<DabSpec>& LitDabs() {
  // Static, so the returned reference stays valid. The first dab is plain; the second wobbles from
  // seed 9, so both kinds of blob reach the lit pass.
  static const std::vector<DabSpec> dabs = {
      DabSpec{{Blob{0.3f, 0.4f, 10.0f}, Blob{0.36f, 0.42f, 8.0f}, Blob{0.7f, 0.6f, 6.0f}}},
      DabSpec{{Blob{0.5f, 0.5f, 12.0f}, Blob{0.52f, 0.55f, 9.0f}}, 1, 9, 1.0f, 10.0f, 10.0f, 20.0f, 1.0f}};
  return dabs;
}

TEST(GlueGunDistortPassTest, AnEmptyHeightMapGivesATransparentOutput) {
  const PixWorld source(kWidth / 4, kHeight / 4);
  // The source is opaque everywhere, so an alpha of 0 in the output cannot come from copying it.
  PaintSource(source);
  GlueGunParams p;
  Fill(p, {});
  p.mLightParams = Light(0.0f);
  const LitRender r = RenderGlue(p, source, 4);
  for (int32_t y = 0; y < r.out->GetHeight(); ++y)
    for (int32_t x = 0; x < r.out->GetWidth(); ++x) ASSERT_EQ(r.out->Line(y).pixels[x].alpha, 0) << x << ", " << y;
}

TEST(GlueGunDistortPassTest, EachPixelIsTheShadersAtThePassArguments) {
  // At 180 by 120 the unit is 216.33 / 500 = 0.433 pixels, so the blobs of LitDabs, 6 to 12 wide,
  // have radii of about 2.6 to 5.2 pixels.
  const PixWorld source(kWidth / 4, kHeight / 4);
  PaintSource(source);
  // A chooser map smooths the heights by 1.5 before lighting, "Clip Height" or not.
  ChannelProcessMap chooser(int(source.GetHeight()), int(source.GetWidth()), false, true);
  constexpr MapCell kFull = BuildTraits::kIsInteger ? MapCell(1024) : MapCell(1.0f);
  for (int32_t y = 0; y < chooser.Rows(); ++y)
    for (int32_t x = 0; x < chooser.Columns(); ++x) chooser.Row(y)[x] = kFull;
  for (const bool withChooser : {false, true}) {
    SCOPED_TRACE(withChooser ? "chooser, no clip" : "no chooser");
    GlueGunParams p;
    Fill(p, LitDabs());
    p.mLightParams = Light(0.0f);
    p.mRefraction = 6.0f;
    p.mChooserMap = withChooser ? &chooser : nullptr;
    const LitRender r = RenderGlue(p, source, 4);
    if (withChooser) {
      ScriptedHost host;
      // Smooths the map in place and must run before the loop below, which reads each height
      // together with its left and upper neighbours.
      r.map->BlurMapToMap(1.5f, 1.5f, &host, r.map.get(), 1.0f, false);
    }
    KRVLight light(p.mLightParams);
    ScriptedHost host;
    AreaResample resample(&host, source, true);
    const PixWorld expect(source.GetWidth(), source.GetHeight());
    BlobRIP shader(&source, &expect, &light, &resample, true, p.mRefraction, true, 0.25f, 1.0f, 1.0f, nullptr);
    int lit = 0, mismatches = 0;
    for (int32_t y = 0; y < source.GetHeight(); ++y) {
      const float* row = r.map->Row(y);
      // On the top row and in the left column the pixel serves as its own neighbour, which makes
      // the slope across that edge zero and keeps the reads inside the map.
      const float* above = r.map->Row(y > 0 ? y - 1 : 0);
      for (int32_t x = 0; x < source.GetWidth(); ++x) {
        Pix want{};
        // The height above the cut-off 0.25 is passed scaled by 0.25: a height of 1 gives 0.1875,
        // and heights below the cut-off give negative values.
        shader.BlobRIPRender(&row[x], &row[x > 0 ? x - 1 : 0], &above[x], x, y, &source.Line(y).pixels[x], &want,
                             (row[x] - 0.25f) * 0.25f, 1.0f, 1.0f, 0.0f, 1.0f, false);
        const Pix got = r.out->Line(y).pixels[x];
        // Counted so that two images that are both empty cannot pass; more than 100 pixels must be
        // visible.
        if (want.alpha != 0) ++lit;
        if (std::memcmp(&want, &got, sizeof(Pix)) != 0 && ++mismatches <= 5)
          ADD_FAILURE() << "at (" << x << ", " << y << ")";
      }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(lit, 100);
  }
}

// Without refraction and light the shader keeps the source where the pixel and its left and
// upper neighbours all reach the cut-off 0.25 (within r / √2 = 4.895 px of the centre),
// fades the alpha by (max − 0.25) / (max − min) where only some do, and clears the rest. The
// heights are the direct blob sum.
TEST(GlueGunDistortPassTest, FlatUnlitGlueKeepsTheSourceInsideTheCutOff) {
  const PixWorld source(kWidth, kHeight);
  PaintSource(source);
  const std::vector<DabSpec> dabs = {DabSpec{{Blob{360.0f / kWidth, 240.0f / kHeight, 4.0f}}}};
  GlueGunParams p;
  Fill(p, dabs);
  p.mLightParams = Light(0.0f);
  p.mLightParams.mLightOn = false;
  p.mRefraction = 0.0f;
  const LitRender r = RenderGlue(p, source, 4);
  const std::vector<double> heights = ReferenceMap(p, kWidth, kHeight, dabs);
  auto height = [&](int32_t x, int32_t y) { return heights[size_t(y) * kWidth + size_t(x)]; };
  const double white = double(kBuildWhiteLevel);
  const double tolerance = BuildTraits::kIsInteger ? 1.0 : 1e-6;
  int kept = 0, faded = 0, failures = 0;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      // The neighbours are clamped at the top and left edges in the same way as in the shader test
      // above.
      const double h[3] = {height(x, y), height(x > 0 ? x - 1 : 0, y), height(x, y > 0 ? y - 1 : 0)};
      const double high = std::max({h[0], h[1], h[2]}), low = std::min({h[0], h[1], h[2]});
      const Pix& got = r.out->Line(y).pixels[x];
      const Pix& src = source.Line(y).pixels[x];
      bool ok;
      if (low >= 0.25) {
        ++kept;
        ok = std::fabs(double(got.alpha) - src.alpha) <= tolerance && std::fabs(double(got.red) - src.red) <= tolerance &&
             std::fabs(double(got.green) - src.green) <= tolerance &&
             std::fabs(double(got.blue) - src.blue) <= tolerance;
      } else if (high < 0.25) {
        ok = got.alpha == 0 && got.red == 0 && got.green == 0 && got.blue == 0;
      } else {
        ++faded;
        // With heights 0.4 and 0.1 the alpha is 0.15 / 0.3, half of the source's. The divisor
        // cannot be 0, because this branch has low below 0.25 and high at or above it.
        const double alpha = double(src.alpha) * (high - 0.25) / (high - low);
        ok = std::fabs(double(got.alpha) - alpha) <= (BuildTraits::kIsInteger ? 1.0 : 1e-5 * white);
      }
      if (!ok && ++failures <= 5) ADD_FAILURE() << "at (" << x << ", " << y << "), alpha " << double(got.alpha);
    }
  EXPECT_EQ(failures, 0);
  // The pixels within 4.895 px of the centre whose left and upper neighbours are too.
  const double reach = 4.0 * std::hypot(720.0, 480.0) / 500.0 / std::sqrt(2.0);
  EXPECT_NEAR(reach, 4.895, 1e-3);
  // Counts the kept pixels from distances alone, as a check on the heights that sorted them above.
  // The square of the reach is 23.96, not a whole number, so no pixel lies on the limit and
  // rounding cannot change the count. The window of 6 pixels each way holds them all.
  int inside = 0;
  for (int32_t dy = -6; dy <= 6; ++dy)
    for (int32_t dx = -6; dx <= 6; ++dx)
      if (std::hypot(dx, dy) <= reach && std::hypot(dx - 1, dy) <= reach && std::hypot(dx, dy - 1) <= reach) ++inside;
  EXPECT_EQ(kept, inside);
  // Makes sure the fading branch was exercised and not skipped for lack of rim pixels.
  EXPECT_GT(faded, 0);
}

TEST(GlueGunDistortPassTest, OneAndSixteenWorkersAgreeBitForBit) {
  const PixWorld source(kWidth / 2, kHeight / 2);
  PaintSource(source);
  // The second round adds noise to the light, which must depend on the pixel and the seed and not
  // on which worker draws it.
  for (const float noise : {0.0f, 5.0f}) {
    SCOPED_TRACE(noise);
    GlueGunParams p;
    Fill(p, LitDabs());
    p.mLightParams = Light(noise);
    p.mRefraction = 4.0f;
    const LitRender one = RenderGlue(p, source, 1);
    const LitRender many = RenderGlue(p, source, 16);
    // Float sums depend on the order of addition, so bitwise equality requires each pixel to add
    // its blobs in the same order however the rows are split. The heights are checked first, so a
    // difference in them is not mistaken for one in the lighting.
    for (int32_t y = 0; y < one.map->Rows(); ++y)
      ASSERT_EQ(std::memcmp(one.map->Row(y), many.map->Row(y), sizeof(float) * size_t(one.map->Columns())), 0) << y;
    EXPECT_TRUE(SamePixels(*one.out, *many.out));
  }
}

}  // namespace
}  // namespace GlueGunFilterNS
