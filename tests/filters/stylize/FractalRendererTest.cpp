// The fractal renderer on bare key frames: its iterations against the loop written out in the
// test on every kernel, the plane mapping at its resolutions and pixel aspects, the colour
// table from the built-in palettes (blacked-out entries, rotation, wrapping) and from samples
// along a line (the four loops, best quality by brute force), the softened blends and the
// integer builds' tables and weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "FractalReference.h"
#include "filters/stylize/fractal/FractalPalettes.h"

namespace {

using namespace fractaltest;
using FractalFilterNS::Escape;
using FractalFilterNS::EscapeKernel;
using FractalFilterNS::FractalRenderer;

constexpr long kW = 64, kH = 48;
constexpr EscapeKernel kKernels[] = {EscapeKernel::kScalar, EscapeKernel::kLanes4, EscapeKernel::kLanes8};

// One render of `s` over `source` into an image of its size; `inspect` sees the renderer
// before it renders.
PixWorld Render(TapHost& host, const Settings& s, const PixWorld& source,
                const std::function<void(FractalRenderer&)>& inspect = {},
                EscapeKernel kernel = FractalFilterNS::BestEscapeKernel()) {
  KeyFrame key(&host);
  s.Apply(key);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  FractalRenderer renderer(&host, key, source, dest, nullptr);
  renderer.mKernel = kernel;
  if (inspect) inspect(renderer);
  renderer.Render();
  return dest;
}

PixWorld Blank(long w = kW, long h = kH) {
  return multipasstest::MakeWorld(w, h, [](long, long) { return multipasstest::Px{1, 0.5, 0.5, 0.5}; });
}

multipasstest::Px At(const PixWorld& world, long x, long y) {
  const Pix& p = world.Line(int(y)).pixels[x];
  return {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
}

// Entry i of a built-in palette as the colour table holds it (opaque, build units).
multipasstest::Px PaletteColour(int palette, int i) {
  const std::span<const int32_t> t = FractalFilterNS::BuiltInPalette(palette);
  const size_t at = size_t(1 + 3 * i);
  return {kWhite, Level(t[at]), Level(t[at + 1]), Level(t[at + 2])};
}

const multipasstest::Px kBlack = {kWhite, 0, 0, 0};

void ExpectSame(const multipasstest::Px& got, const multipasstest::Px& want, double tolerance, const char* what,
                long x, long y) {
  for (int c = 0; c < 4; ++c)
    ASSERT_NEAR(got[size_t(c)], want[size_t(c)], tolerance) << what << " at " << x << "," << y << " channel " << c;
}

// Every kernel's escape results equal the written-out loop's at every pixel of each type's
// view (the Julia-like types also at seed (0.1, −0.2)), at two step limits.
TEST(FractalRenderer, EveryKernelIteratesAsTheLoop) {
  TapHost host;
  const PixWorld source = Blank();
  for (int type = 0; type < 6; ++type)
    for (auto [seedA, seedB] : {std::pair{0.0, 0.0}, {0.1, -0.2}}) {
      if (type < 2 && seedA != 0.0) continue;
      for (double detail : {50.0, 300.0}) {
        SCOPED_TRACE(testing::Message() << "type " << type << " seed " << seedA << " detail " << detail);
        Settings s{.type = type, .seedA = seedA, .seedB = seedB, .detail = detail};
        KeyFrame key(&host);
        s.Apply(key);
        PixWorld dest{int(kW), int(kH)};
        FractalRenderer r(&host, key, source, dest, nullptr);
        float kr = float(seedA), ki = float(seedB);
        SeedOffsets(type, kr, ki);
        EXPECT_EQ(r.mSeed[0], kr);
        EXPECT_EQ(r.mSeed[1], ki);
        FractalFilterNS::EscapeSetup setup{type, int32_t(detail), r.mPlaneLeft, r.mPlaneTop, r.mStepX, r.mStepY, kr, ki};
        int escaped = 0, stayed = 0, longest = 0;
        for (EscapeKernel kernel : kKernels) {
          for (long y = 0; y < kH; ++y) {
            Escape got[kW];
            FractalFilterNS::EscapeRow(kernel, setup, int32_t(y), 0, int32_t(kW), got);
            for (long x = 0; x < kW; ++x) {
              const Iterated want = Iterate(type, r.mPlaneLeft + r.mStepX * float(x), r.mPlaneTop + r.mStepY * float(y),
                                            kr, ki, int(detail));
              ASSERT_EQ(got[x].n, want.n) << int(kernel) << " at " << x << "," << y;
              ASSERT_FLOAT_EQ(got[x].q, want.q) << int(kernel) << " at " << x << "," << y;
              ASSERT_FLOAT_EQ(got[x].qPrevious, want.qPrevious) << int(kernel) << " at " << x << "," << y;
              if (kernel == EscapeKernel::kScalar) ++(want.n <= int(detail) ? escaped : stayed);
              longest = std::max(longest, want.n);
            }
          }
        }
        // Every view has points that escape and points that take many steps; the Mandelbrot
        // views also points that stay.
        EXPECT_GT(escaped, 0);
        EXPECT_GT(longest, 10);
        if (type < 2) {
          EXPECT_GT(stayed, 0);
        }
      }
    }
}

// A row starting inside a group of lanes and ending short of one.
TEST(FractalRenderer, KernelsAgreeOnPartialGroups) {
  FractalFilterNS::EscapeSetup setup{0, 80, -2.0f, -1.5f, 0.047f, 0.0625f, 0.0f, 0.0f};
  for (int32_t x0 : {0, 3, 13}) {
    for (int32_t count : {1, 5, 11, 64}) {
      Escape scalar[64], lanes[64];
      FractalFilterNS::EscapeRow(EscapeKernel::kScalar, setup, 20, x0, count, scalar);
      for (EscapeKernel kernel : {EscapeKernel::kLanes4, EscapeKernel::kLanes8}) {
        FractalFilterNS::EscapeRow(kernel, setup, 20, x0, count, lanes);
        for (int32_t i = 0; i < count; ++i) {
          ASSERT_EQ(lanes[i].n, scalar[i].n) << x0 << "+" << i;
          ASSERT_EQ(lanes[i].q, scalar[i].q) << x0 << "+" << i;
        }
      }
    }
  }
}

// The defaults on 64 × 48: pixel (0, 0) is c = (−2, −1.5), steps 0.0625; it escapes after one
// step and shows Wild's entry 2; the middle pixel is c = 0 and black; every pixel shows entry
// n of the table, black from entry 50 on.
TEST(FractalRenderer, DefaultsMapThePlaneAndColourByTheSteps) {
  TapHost host;
  FractalRenderer* seen = nullptr;
  float left = 0, top = 0, right = 0, bottom = 0, stepX = 0, stepY = 0;
  const PixWorld out = Render(host, Settings{}, Blank(), [&](FractalRenderer& r) {
    seen = &r;
    left = r.mPlaneLeft, top = r.mPlaneTop, right = r.mPlaneRight, bottom = r.mPlaneBottom;
    stepX = r.mStepX, stepY = r.mStepY;
    EXPECT_EQ(r.mPaletteCount, 130u);
    EXPECT_EQ(r.mDetail, 50);
  });
  ASSERT_NE(seen, nullptr);
  EXPECT_FLOAT_EQ(left, -2.0f);
  EXPECT_FLOAT_EQ(top, -1.5f);
  EXPECT_FLOAT_EQ(right, 2.0f);
  EXPECT_FLOAT_EQ(bottom, 1.5f);
  EXPECT_FLOAT_EQ(stepX, 0.0625f);
  EXPECT_FLOAT_EQ(stepY, 0.0625f);
  const double tolerance = kInteger ? 0.0 : 1e-7;
  ExpectSame(At(out, 0, 0), {kWhite, 0, Level(92), Level(192)}, tolerance, "corner", 0, 0);
  ExpectSame(At(out, 32, 24), kBlack, 0.0, "middle", 32, 24);
  int black = 0;
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) {
      const Iterated it = Iterate(0, -2.0f + 0.0625f * float(x), -1.5f + 0.0625f * float(y), 0, 0, 50);
      const multipasstest::Px want = it.n < 50 ? PaletteColour(0, it.n) : kBlack;
      black += it.n >= 50;
      ExpectSame(At(out, x, y), want, tolerance, "pixel", x, y);
    }
  EXPECT_GT(black, 100);
}

// Zoom and aspect about the middle, "Center" as the origin at zoom 0, and the same plane point
// under every pixel aspect and resolution.
TEST(FractalRenderer, PlaneMappingFollowsZoomAspectCentreAndScale) {
  TapHost host;
  struct Plane {
    float left, top, right, bottom, stepX, stepY;
  };
  auto plane = [](TapHost& h, const Settings& s, long w, long hgt) {
    Plane p{};
    Render(h, s, Blank(w, hgt), [&](FractalRenderer& r) {
      p = {r.mPlaneLeft, r.mPlaneTop, r.mPlaneRight, r.mPlaneBottom, r.mStepX, r.mStepY};
    });
    return p;
  };
  const Plane zoomed = plane(host, Settings{.zoom = 100}, kW, kH);
  EXPECT_FLOAT_EQ(zoomed.left, -1.0f);
  EXPECT_FLOAT_EQ(zoomed.right, 1.0f);
  EXPECT_FLOAT_EQ(zoomed.top, -0.75f);
  EXPECT_FLOAT_EQ(zoomed.bottom, 0.75f);
  EXPECT_FLOAT_EQ(zoomed.stepX, 0.03125f);
  const Plane wide = plane(host, Settings{.aspect = 2}, kW, kH);
  EXPECT_FLOAT_EQ(wide.left, -1.0f);
  EXPECT_FLOAT_EQ(wide.right, 1.0f);
  EXPECT_FLOAT_EQ(wide.top, -1.5f);
  EXPECT_FLOAT_EQ(wide.stepY, 0.0625f);
  // A tall frame: the width spans 3.
  const Plane tall = plane(host, Settings{}, 30, 60);
  EXPECT_FLOAT_EQ(tall.right - tall.left, 3.0f);
  EXPECT_FLOAT_EQ(tall.bottom - tall.top, 6.0f);
  // At zoom 0 "Center" is the plane's origin.
  const Plane moved = plane(host, Settings{.centerX = 0.3, .centerY = 0.45}, kW, kH);
  EXPECT_NEAR(moved.left + moved.stepX * float(0.3 * kW), 0.0f, 1e-6);
  EXPECT_NEAR(moved.top + moved.stepY * float(0.45 * kH), 0.0f, 1e-6);
  // Zoom 300 about "Center" (0.3, 0.45): the middle of the frame keeps its point.
  const Plane deep = plane(host, Settings{.centerX = 0.3, .centerY = 0.45, .zoom = 300}, kW, kH);
  EXPECT_NEAR(deep.left + deep.stepX * 32.0f, moved.left + moved.stepX * 32.0f, 1e-6);
  EXPECT_NEAR(deep.top + deep.stepY * 24.0f, moved.top + moved.stepY * 24.0f, 1e-6);
  EXPECT_FLOAT_EQ(deep.stepX, moved.stepX / 8.0f);

  const Settings s{.centerX = 0.3, .centerY = 0.6, .zoom = 70, .aspect = 1.5};
  const Plane full = plane(host, s, kW, kH);
  TapHost twoWide;
  twoWide.pixelAspect = 2.0f;
  const Plane aspect2 = plane(twoWide, s, kW / 2, kH);
  TapHost half;
  half.xDen = half.yDen = 2;
  const Plane halfRes = plane(half, s, kW / 2, kH / 2);
  for (long x : {0L, 7L, 31L}) {
    EXPECT_NEAR(aspect2.left + aspect2.stepX * float(x), full.left + full.stepX * float(2 * x), 1e-5) << x;
    EXPECT_NEAR(halfRes.left + halfRes.stepX * float(x), full.left + full.stepX * float(2 * x), 1e-5) << x;
  }
  for (long y : {0L, 5L, 23L}) {
    EXPECT_NEAR(aspect2.top + aspect2.stepY * float(y), full.top + full.stepY * float(y), 1e-5) << y;
    EXPECT_NEAR(halfRes.top + halfRes.stepY * float(y), full.top + full.stepY * float(2 * y), 1e-5) << y;
  }
}

// The built-in tables: counts, blacked-out entries from "Detail" on, the rotation by whole
// entries; "Detail" 1 blackens the picture; "Detail" above the count wraps with nothing black.
TEST(FractalRenderer, BuiltInTablesBlackOutRotateAndWrap) {
  TapHost host;
  const PixWorld source = Blank();
  const unsigned counts[] = {130, 130, 180, 130, 256, 130, 130, 130};
  for (int p = 0; p < 8; ++p) {
    for (double detail : {50.0, 1000.0}) {
      for (double rotate : {0.0, 1.0, 200.7}) {
        SCOPED_TRACE(testing::Message() << "palette " << p << " detail " << detail << " rotate " << rotate);
        Render(host, Settings{.detail = detail, .palette = p, .rotate = rotate}, source, [&](FractalRenderer& r) {
          ASSERT_EQ(r.mPaletteCount, counts[p]);
          for (unsigned i = 0; i < counts[p]; ++i) {
            const multipasstest::Px want =
                double(i) < detail ? PaletteColour(p, int((i + unsigned(rotate)) % counts[p])) : kBlack;
            const Pix& e = r.mPaletteLUT[i];
            ExpectSame({double(e.alpha), double(e.red), double(e.green), double(e.blue)}, want, 0.0, "entry", i, 0);
          }
        });
      }
    }
  }
  // The integer builds hold the palette's own levels (8-bit) or × 128.50197 truncated (16-bit).
  Render(host, Settings{.detail = 300, .palette = 4}, source, [&](FractalRenderer& r) {
    if constexpr (kWhite == 255.0) {
      EXPECT_EQ(double(r.mPaletteLUT[200].red), 200.0);
    }
    if constexpr (kWhite == 32768.0) {
      EXPECT_EQ(double(r.mPaletteLUT[200].red), 25700.0);
      EXPECT_EQ(double(r.mPaletteLUT[255].red), 32768.0);
    }
    // "Cool Spectrum" wraps at 180, Grayscale at 256.
    EXPECT_EQ(r.Colour(Escape{257, 0, 0}).red, r.mPaletteLUT[1].red);
  });
  Render(host, Settings{.detail = 300, .palette = 2}, source, [&](FractalRenderer& r) {
    const Pix a = r.Colour(Escape{181, 0, 0}), b = r.mPaletteLUT[1];
    EXPECT_EQ(a.red, b.red);
    EXPECT_EQ(a.green, b.green);
  });

  const PixWorld one = Render(host, Settings{.detail = 1}, source);
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) ExpectSame(At(one, x, y), kBlack, 0.0, "detail 1", x, y);

  // At "Detail" 200 the inside takes entry 201 mod 130 = 71.
  const PixWorld wrapped = Render(host, Settings{.detail = 200}, source);
  ExpectSame(At(wrapped, 32, 24), PaletteColour(0, 71), 0.0, "inside", 32, 24);
}

// Softening: at f = 0 and no rotation a pixel takes entry j + 1; "Rotate Palette" 0.5 averages
// entries j + 1 and j + 2; "Rotation and Borders" blends entries j and j + 1 by
// f = (q − 4) / (q − q'); with "Off" the fraction changes nothing.
TEST(FractalRenderer, SofteningBlendsNeighbouringEntries) {
  TapHost host;
  const PixWorld source = Blank();
  auto expectAll = [&](const Settings& s, const std::function<multipasstest::Px(const Iterated&, const PixWorld&)>& want,
                       const char* what) {
    const PixWorld out = Render(host, s, source);
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const Iterated it = Iterate(0, -2.0f + 0.0625f * float(x), -1.5f + 0.0625f * float(y), 0, 0, int(s.detail));
        ExpectSame(At(out, x, y), want(it, out), kInteger ? 0.0 : 2e-6, what, x, y);
      }
  };
  // The table as the renderer holds it (detail 300: nothing blacked out).
  auto entry = [](int j) { return PaletteColour(0, j % 130); };
  // b + (a − b) × t in float; with the rounded integer weight and a shift in the integer builds.
  auto blend = [](const multipasstest::Px& a, const multipasstest::Px& b, float t) {
    multipasstest::Px out{};
    for (int c = 0; c < 4; ++c) {
      if constexpr (kInteger) {
        const int shift = kWhite == 255.0 ? 8 : 15;
        const long w = std::lround(t * float(1 << shift));
        out[size_t(c)] = b[size_t(c)] + double((long(a[size_t(c)]) - long(b[size_t(c)])) * w >> shift);
      } else {
        out[size_t(c)] = b[size_t(c)] + (a[size_t(c)] - b[size_t(c)]) * t;
      }
    }
    return out;
  };
  expectAll(Settings{.detail = 300, .soften = 1},
            [&](const Iterated& it, const PixWorld&) { return entry(it.n + 1); }, "f 0");
  expectAll(Settings{.detail = 300, .rotate = 0.5, .soften = 1},
            [&](const Iterated& it, const PixWorld&) { return blend(entry(it.n + 1), entry(it.n + 2), 0.5f); },
            "half");
  expectAll(Settings{.detail = 300, .soften = 2},
            [&](const Iterated& it, const PixWorld&) {
              if (!(it.q >= 4.0f)) return entry(it.n + 1);
              const float f = float((double(it.q) - 4.0) / double(it.q - it.qPrevious));
              return blend(entry(it.n), entry(it.n + 1), f);
            },
            "borders");
  const PixWorld off = Render(host, Settings{.detail = 300}, source);
  const PixWorld offRotated = Render(host, Settings{.detail = 300, .rotate = 0.5}, source);
  EXPECT_TRUE(distorttest::SameImages(off, offRotated));
}

// The integer weight of a blend is t × 256 or t × 32768 rounded.
TEST(FractalRenderer, BlendWeights) {
  Pix a{}, b{};
  a.red = BuildTraits::Channel(kInteger ? (kWhite == 255.0 ? 200 : 25600) : 0.8f);
  b.red = BuildTraits::Channel(kInteger ? (kWhite == 255.0 ? 100 : 12800) : 0.4f);
  // t = 0.3: 76.8 → 77 of 256, 9830.4 → 9830 of 32768.
  const double got = double(FractalRenderer::Blend(a, b, 0.3f).red);
  if constexpr (!kInteger) EXPECT_NEAR(got, 0.52, 1e-6);
  else if constexpr (kWhite == 255.0) EXPECT_EQ(got, 100.0 + double((100 * 77) >> 8));
  else EXPECT_EQ(got, 12800.0 + double((12800L * 9830) >> 15));
}

// The loops sample the source between "Sample A" and "Sample B" (below best quality the pixel
// under the point, transparent outside the layer); the palette rotates the other way.
TEST(FractalRenderer, LoopPalettesSampleAlongTheLine) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = distorttest::Checkered(kW, kH);
  const multipasstest::Image src = multipasstest::Read(source);
  const double ax = 0.1 * kW, ay = 0.2 * kH, bx = 0.9 * kW, by = 0.7 * kH;
  auto sampleAt = [&](double u) {  // u of 257 from A toward B
    const float dx = (float(bx) - float(ax)) / 257.0f, dy = (float(by) - float(ay)) / 257.0f;
    return src.at(long(float(ax) + dx * float(u)), long(float(ay) + dy * float(u)));
  };
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    Settings s{.palette = 8 + mode, .sampleAX = 0.1, .sampleAY = 0.2, .sampleBX = 0.9, .sampleBY = 0.7};
    Render(host, s, source, [&](FractalRenderer& r) {
      EXPECT_EQ(r.mPaletteCount, 256u);
      for (int i = 0; i < 257; ++i) {
        double u = i;
        if (mode >= 2) u = i <= 128 ? 2.0 * i : 2.0 * (257 - i);  // to B and back
        if (mode == 1 || mode == 3) u = 257.0 - u;
        const multipasstest::Px want = sampleAt(u);
        const Pix& e = r.mSampleLUT[i];
        ExpectSame({double(e.alpha), double(e.red), double(e.green), double(e.blue)}, want, 0.0, "sample", i, 0);
      }
      for (int i = 0; i < 256; ++i) EXPECT_EQ(r.mPaletteLUT[i].red, r.mSampleLUT[i].red) << i;
    });
  }
  // "Rotate Palette" 1: entry i + 1 is sample i.
  Render(host, Settings{.palette = 8, .rotate = 1}, source, [&](FractalRenderer& r) {
    for (int i = 0; i < 256; ++i) EXPECT_EQ(r.mPaletteLUT[(i + 1) % 256].green, r.mSampleLUT[i].green) << i;
  });
  // One point: one colour.
  Render(host, Settings{.palette = 10, .sampleAX = 0.3, .sampleAY = 0.3, .sampleBX = 0.3, .sampleBY = 0.3}, source,
         [&](FractalRenderer& r) {
           for (int i = 0; i < 256; ++i) EXPECT_EQ(r.mPaletteLUT[i].blue, r.mPaletteLUT[0].blue) << i;
         });
  // Outside the layer: transparent entries, and so a transparent picture.
  const PixWorld outside = Render(host, Settings{.palette = 9, .sampleAX = -0.5, .sampleAY = 1.5, .sampleBX = -0.2,
                                                 .sampleBY = 2.0},
                                  source);
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) ExpectSame(At(outside, x, y), {0, 0, 0, 0}, 0.0, "outside", x, y);
}

// At best quality a sample is the area average of the box of half size 2|d| about the point.
TEST(FractalRenderer, BestQualitySamplesAreAreaAverages) {
  (void)distorttest::kResamplingInstalled;
  TapHost host;
  const PixWorld source = distorttest::SmoothOpaque(kW, kH);
  const multipasstest::Image src = multipasstest::Read(source);
  for (auto [bx, by] : {std::pair{0.9, 0.7}, {0.3, 0.55}}) {
    Settings s{.palette = 8, .sampleAX = 0.1, .sampleAY = 0.2, .sampleBX = bx, .sampleBY = by};
    Render(host, s, source, [&](FractalRenderer& r) {
      const double dx = (bx - 0.1) * kW / 257.0, dy = (by - 0.2) * kH / 257.0;
      const double radius = 2.0 * std::hypot(dx, dy);
      for (int i = 0; i < 257; i += 8) {
        const multipasstest::Px want =
            distorttest::AreaAverage(src, 0.1 * kW + dx * i + 0.5, 0.2 * kH + dy * i + 0.5, radius, radius);
        const Pix& e = r.mSampleLUT[i];
        ExpectSame({double(e.alpha), double(e.red), double(e.green), double(e.blue)}, want,
                   distorttest::kAreaTolerance, "area", i, 0);
      }
    });
  }
}

// A type above 5 leaves the destination as it was.
TEST(FractalRenderer, AnUnknownTypeLeavesTheRows) {
  TapHost host;
  KeyFrame key(&host);
  Settings{.type = 6}.Apply(key);
  const PixWorld source = Blank();
  PixWorld dest = distorttest::Checkered(kW, kH);
  const PixWorld before = distorttest::Checkered(kW, kH);
  FractalRenderer r(&host, key, source, dest, nullptr);
  r.Render();
  EXPECT_TRUE(distorttest::SameImages(dest, before));
}

// One and sixteen workers, each kernel: the same image (built-in and loop palette, softened).
TEST(FractalRenderer, WorkersAndKernelsGiveTheSameImage) {
  TapHost host;
  host.quality = 2;
  (void)distorttest::kResamplingInstalled;
  const PixWorld source = distorttest::SmoothOpaque(97, 61);
  const Settings cases[] = {
      Settings{.type = 1, .zoom = 40, .detail = 120, .rotate = 3.25, .soften = 2},
      Settings{.type = 3, .seedA = 0.1, .seedB = -0.2, .palette = 10, .rotate = 10.5, .soften = 1},
  };
  for (const Settings& s : cases) {
    PixWorld reference;
    {
      Workers one(1);
      reference = Render(host, s, source, {}, EscapeKernel::kScalar);
    }
    for (unsigned workers : {1u, 16u})
      for (EscapeKernel kernel : kKernels) {
        Workers w(workers);
        EXPECT_TRUE(distorttest::SameImages(Render(host, s, source, {}, kernel), reference))
            << workers << " workers, kernel " << int(kernel);
      }
  }
}

bool AnyNaN(const PixWorld& world) {
  if constexpr (kInteger) return false;
  for (long y = 0; y < long(world.GetHeight()); ++y)
    for (long x = 0; x < long(world.GetWidth()); ++x) {
      const multipasstest::Px p = At(world, x, y);
      for (double v : p)
        if (std::isnan(v)) return true;
    }
  return false;
}

// "Mandelbrot 4" at aspect 0.001 and zoom −500 on 1920 × 1080: the first step leaves the float
// range for a quarter of the pixels; with "Rotation and Borders" they take their own entry j.
TEST(FractalRenderer, AnOverflowingStepTakesItsOwnEntry) {
  TapHost host;
  const PixWorld source = Blank(1920, 1080);
  const Settings s{.type = 1, .zoom = -500, .aspect = 0.001, .soften = 2};
  FractalFilterNS::EscapeSetup setup{};
  const PixWorld out = Render(host, s, source, [&](FractalRenderer& r) {
    setup = {1, r.mDetail, r.mPlaneLeft, r.mPlaneTop, r.mStepX, r.mStepY, 0, 0};
  });
  EXPECT_FALSE(AnyNaN(out));
  long infinite = 0;
  for (long y = 0; y < 1080; y += 7)
    for (long x = 0; x < 1920; x += 3) {
      const Iterated it = Iterate(1, setup.left + setup.stepX * float(x), setup.top + setup.stepY * float(y), 0, 0, 50);
      if (!std::isinf(it.q)) continue;
      ++infinite;
      const multipasstest::Px want = it.n < 50 ? PaletteColour(0, it.n % 130) : kBlack;
      ExpectSame(At(out, x, y), want, 0.0, "infinite q", x, y);
    }
  EXPECT_GT(infinite, 1920 / 3 * 1080 / 7 / 8);
}

// Values at the ends of the valid ranges and beyond it, not numbers and infinities: the render
// finishes and no pixel is a NaN.
TEST(FractalRenderer, BadValuesRenderWithoutNaN) {
  (void)distorttest::kResamplingInstalled;
  const double inf = INFINITY, nan = NAN;
  struct Case {
    Settings s;
    long w, h;
  };
  const Case cases[] = {
      {Settings{.detail = 32767}, 16, 16},
      {Settings{.rotate = 32767, .soften = 1}, 16, 16},
      {Settings{.type = 2, .seedA = 32767, .soften = 2}, 16, 16},
      {Settings{.type = 5, .seedA = -32767, .soften = 2}, 16, 16},
      {Settings{.aspect = 0.001, .soften = 2}, 16, 16},
      {Settings{.aspect = 32767, .soften = 2}, 16, 16},
      {Settings{.zoom = -500, .soften = 2}, 1, 1},
      {Settings{.zoom = 1000, .soften = 2}, 1, 48},
      {Settings{.centerX = nan, .centerY = inf, .soften = 2}, 16, 16},
      {Settings{.centerX = -inf, .soften = 2}, 16, 16},
      {Settings{.zoom = nan, .soften = 2}, 16, 16},
      {Settings{.zoom = inf, .soften = 2}, 16, 16},
      {Settings{.zoom = -inf, .soften = 2}, 16, 16},
      {Settings{.type = 3, .seedA = nan, .soften = 2}, 16, 16},
      {Settings{.type = 4, .seedA = inf, .soften = 2}, 16, 16},
      {Settings{.detail = nan, .rotate = nan, .soften = 1}, 16, 16},
      {Settings{.detail = -5, .rotate = -3.5, .soften = 1}, 16, 16},
      {Settings{.detail = 1e30, .rotate = 1e30}, 8, 8},
      {Settings{.palette = 8, .sampleAX = -3, .sampleBX = nan}, 16, 16},
      {Settings{.palette = 11, .soften = 1, .sampleAX = inf, .sampleBY = -inf}, 16, 16},
      {Settings{.type = -1}, 4, 4},
      {Settings{.palette = 12}, 4, 4},
  };
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(testing::Message() << "case " << i << " quality " << quality);
      const PixWorld source = distorttest::SmoothOpaque(cases[i].w, cases[i].h);
      EXPECT_FALSE(AnyNaN(Render(host, cases[i].s, source)));
    }
  }
}

}  // namespace
