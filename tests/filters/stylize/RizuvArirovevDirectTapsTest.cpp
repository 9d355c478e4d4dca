// The best-quality samples formed directly from the four pixels under each one-pixel box
// against the area resampler itself, bit for bit: one copy's row of boxes along a 3840-wide
// line at offsets that cross the 1/256-pixel steps, and whole renders with the direct sums on
// and off on odd sizes, at the edges and on damaged pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "RizuvArirovevReference.h"
#include "filters/stylize/rizuvarirovev/RizuvArirovevRenderer.h"
#include "resample/area/TranslatedBoxRow.h"
#include "resample/area/AreaResample.h"

namespace {

using namespace rizuvtest;
using RizuvArirovevFilterNS::RizuvArirovevRenderer;
using arearesample::TranslatedBoxRow;

bool SameBits(const Pix& a, const Pix& b) { return std::memcmp(&a, &b, sizeof(Pix)) == 0; }

// Soft alpha with clear and opaque runs and, in the float build, pixels the resampler's short
// path refuses (negative, infinite, not a number) so that the fallback is crossed too.
PixWorld Fixture(long w, long h) {
  PixWorld world = multipasstest::MakeWorld(w, h, [w, h](long x, long y) {
    Px p = multipasstest::Smooth(x, y, w, h);
    if (x % 7 == 3) p[0] = 0.0;
    if (x % 5 == 1) p[0] = 1.0;
    if ((x * 31 + y * 17) % 23 == 0) p[0] = double((x * 13 + y) % 97) / 96.0;
    return p;
  });
#if defined(KRV_BUILD_FLOAT)
  const float odd[] = {-0.25f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 3.5f};
  for (long y = 0; y < h; ++y) {
    Pix* row = world.Line(int(y)).pixels;
    for (long x = 41 + y % 3; x < w; x += 613) row[x].red = odd[size_t((x / 613 + y) % 4)];
    // Negative colours, which the short path leaves to the general one.
    for (long x = y % 4; x < w; x += 9) row[x].green = -float((x * 7 + y) % 50) / 37.0f;
  }
#endif
  return world;
}

TEST(RizuvArirovevDirectTaps, EqualTheResamplerAlongAWideLine) {
  constexpr long kWidth = 3840, kHeight = 6;
  const PixWorld source = Fixture(kWidth, kHeight);
  const AreaResample resampler(nullptr, source, true);
  // Scales as the renderer's positions have them: full, half and a non-square pixel.
  const float scales[] = {1.0f, 0.5f, 1.0f / 0.9f};
  // Offsets on, beside and between the 1/256 steps, across both edges.
  const float offsets[] = {0.0f, 1e-6f, -8.4e-6f, 0.37f, 1.0f / 256.0f, 3.0f / 512.0f, -0.5f, -1.3f, 191.99609f,
                           -192.7f, 4000.0f};
  const float lines[] = {-0.7f, 0.0f, 0.3f, 2.999f, 4.0f, 4.2f, 4.999f, 5.3f};
  int direct = 0;
  for (const float y : lines) {
    TranslatedBoxRow boxes;
    boxes.Start(resampler, y);
    if (boxes.Direct()) ++direct;
    for (const float sx : scales)
      for (const float offset : offsets) {
        int misses = 0;
        for (long x = 0; x < kWidth; ++x) {
          const float at = (float(x) * (1.0f / sx) + offset) * sx;
          Pix got = Pix::Black, want = Pix::Black;
          boxes.Sample(at, got);
          resampler.ResamplePix(at + 0.5f, y + 0.5f, 0.5f, 0.5f, want);
          if (!SameBits(got, want) && misses++ < 3)
            ADD_FAILURE() << "line " << y << " scale " << sx << " offset " << offset << " column " << x;
        }
      }
  }
  // The lines wholly inside the source take the direct sums.
  EXPECT_EQ(direct, 6);
}

PixWorld Render(RingHost& host, const Settings& s, const PixWorld& source, bool direct) {
  KeyFrame key(&host);
  s.Apply(key);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  RizuvArirovevRenderer renderer(&host, key, source, dest, nullptr);
  renderer.mDirectTaps = direct;
  renderer.Render();
  return dest;
}

TEST(RizuvArirovevDirectTaps, RenderTheSameImageAsTheResampler) {
  struct Case {
    const char* what;
    Settings settings;
    unsigned xDen = 1;
  };
  auto with = [](auto change) {
    Settings s;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"defaults", {}},
      {"one copy at 90 degrees", with([](Settings& s) { s.copies = 1, s.angle = 90; })},
      {"jittered with the original and a boost", with([](Settings& s) {
         s.copies = 7, s.randomRadius = 80, s.randomAngle = 80, s.includeOriginal = true, s.boost = 50;
       })},
      {"fifty mirrored copies", with([](Settings& s) { s.copies = 50, s.radius = -37, s.angle = 13; })},
      {"copies mostly outside", with([](Settings& s) { s.radius = 200, s.boost = 100; })},
      {"half resolution", with([](Settings& s) { s.copies = 5, s.radius = 23.3, s.angle = 7; }), 2},
  };
  const long sizes[][2] = {{37, 23}, {3841, 3}, {1, 9}, {261, 2}};
  for (const auto& size : sizes) {
    const PixWorld source = Fixture(size[0], size[1]);
    for (const Case& c : cases) {
      RingHost host;
      host.xDen = c.xDen;
      const PixWorld direct = Render(host, c.settings, source, true);
      const PixWorld resampled = Render(host, c.settings, source, false);
      int misses = 0;
      for (int y = 0; y < int(size[1]); ++y)
        for (int x = 0; x < int(size[0]); ++x) {
          if (!SameBits(direct.Line(y).pixels[x], resampled.Line(y).pixels[x]) && misses++ < 3)
            ADD_FAILURE() << c.what << " on " << size[0] << " x " << size[1] << ": (" << x << ", " << y << ")";
        }
    }
  }
}

}  // namespace
