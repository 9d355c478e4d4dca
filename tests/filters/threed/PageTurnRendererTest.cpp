// The page-turn renderer against the fold's geometry worked out in double precision at both
// qualities and in every mode, its pinned pixels (the fold line, the curl's edge, the ramp, the
// highlight at t = 0.4, the unlit back), source and destination of unequal sizes, one against
// sixteen workers, and damaged settings and tiny images.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PageTurnReference.h"
#include "compat/Multiprocessing.h"
#include "filters/threed/pageturn/KRVPageTurnRenderer.h"

namespace {

using namespace pageturntest;
using distorttest::TapHost;

constexpr long kW = 120, kH = 90;

PixWorld Render(TapHost& host, const Settings& s, const PixWorld& source, const PixWorld* back = nullptr,
                long destW = -1, long destH = -1) {
  KeyFrame key(&host);
  Apply(key, s);
  PixWorld dest(int(destW < 0 ? source.GetWidth() : destW), int(destH < 0 ? source.GetHeight() : destH));
  KRVPageTurnRenderer renderer(&host, key, source, dest, nullptr, back);
  renderer.Render();
  return dest;
}

Px At(const PixWorld& world, long x, long y) {
  const Pix& p = world.Line(int(y)).pixels[x];
  return {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
}

// A picture of slow gradients with alpha from 0.1 to 1.
PixWorld SmoothSource(long w, long h) {
  return multipasstest::MakeWorld(w, h, [w, h](long x, long y) { return multipasstest::Smooth(x, y, w, h); });
}

// Compares every decided pixel; colour weighted by alpha, so that a nearly clear pixel's colour
// counts little.
// At best quality the resampler places a box's edges to 1/256 pixel, which moves the covered
// share of the pixels on the page's border by up to that much.
void ExpectMatchesReference(const PixWorld& got, const Reference& ref, bool highQuality, const std::string& what) {
  const Image have = multipasstest::Read(got);
  const double allowed = (kInteger ? kWhite * 3.0 / 255.0 : 1e-4) + (highQuality ? kWhite / 256.0 : 0.0);
  int misses = 0, compared = 0;
  for (long y = 0; y < have.h; ++y)
    for (long x = 0; x < have.w; ++x) {
      const Expected want = ref.At(x, y);
      if (want.undecided) continue;
      ++compared;
      const Px& p = have.at(x, y);
      for (int c = 0; c < 4; ++c) {
        const double e = c == 0 ? std::fabs(p[0] - want.p[0])
                                : std::fabs(p[size_t(c)] * p[0] - want.p[size_t(c)] * want.p[0]) / kWhite;
        if (e > allowed && misses++ < 6)
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") channel " << c << " is " << p[size_t(c)]
                        << ", wants " << want.p[size_t(c)] << " (alpha " << p[0] << ", wants " << want.p[0]
                        << "; d " << ref.Distance(x, y) << ")";
      }
    }
  EXPECT_EQ(misses, 0) << what;
  EXPECT_GT(compared, have.w * have.h / 2) << what << ": too few pixels decided";
}

TEST(PageTurnRenderer, MatchesTheFoldGeometryInEveryModeAtBothQualities) {
  struct Case {
    const char* name;
    Settings s;
    bool withBack;
  };
  const std::vector<Case> cases = {
      {"defaults scaled", {.radius = 15}, false},
      {"fold 45, light 30", {.foldX = 0.6, .foldY = 0.4, .direction = 45, .radius = 10, .lightDirection = 30}, false},
      {"fold 120, radius 4, back only", {.direction = 120, .radius = 4, .mode = kBackOnly}, false},
      {"fold 0, front only", {.foldY = 0.6, .direction = 0, .radius = 12, .mode = kFrontOnly}, false},
      {"radius 1: no ramp", {.direction = -30, .radius = 1}, false},
      {"back face, half intensity", {.direction = -100, .radius = 18, .lightDirection = 150, .intensity = 50}, true},
      {"back face, back only", {.foldX = 0.4, .direction = 200, .radius = 8, .mode = kBackOnly}, true},
      {"back face ignored in front only", {.direction = -60, .radius = 8, .mode = kFrontOnly}, true},
      {"render value beyond the items", {.radius = 10, .mode = 7}, true},
  };
  const PixWorld source = SmoothSource(kW, kH);
  const PixWorld back = distorttest::SmoothOpaque(kW, kH);
  const Image sourceImage = multipasstest::Read(source), backImage = multipasstest::Read(back);
  for (const Case& c : cases)
    for (int quality : {2, 0}) {
      TapHost host;
      host.quality = quality;
      Settings reference = c.s;
      if (reference.mode > 2) reference.mode = kFrontAndBack;
      const PixWorld got = Render(host, c.s, source, c.withBack ? &back : nullptr);
      ExpectMatchesReference(got, Reference(reference, sourceImage, c.withBack ? &backImage : nullptr, quality == 2),
                             quality == 2, std::string(c.name) + (quality == 2 ? ", best" : ", low"));
    }
}

// Fold Direction 90 puts the fold upright at x = 100, the flat page on its right; the page
// from there to the left edge is lifted, and lands on the flat part where it reaches past pi R.
Settings Upright(double radius, int mode = kFrontAndBack) {
  return {.foldX = 100.0 / double(kW), .direction = 90, .radius = radius, .lightDirection = 90, .mode = mode};
}

double Paper(uint8_t byte) { return ByteUnits(byte); }

TEST(PageTurnRenderer, FoldLineIsFlatCurlEdgeFadesOutBeyondStaysClear) {
  TapHost host;
  const PixWorld source = distorttest::SmoothOpaque(kW, kH);
  const PixWorld got = Render(host, Upright(30), source);
  const long y = 40;
  // d = 0: the front, covered by the opaque paper that lands from distance pi R.
  const Px fold = At(got, 100, y);
  EXPECT_NEAR(fold[0], kWhite, kInteger ? 1.0 : 1e-5);
  EXPECT_NEAR(fold[1], Paper(196), kInteger ? 1.0 : 1e-5);
  EXPECT_NEAR(fold[3], Paper(180), kInteger ? 1.0 : 1e-5);
  // d = -R: curl, its alpha ramped to 0; d < -R untouched.
  EXPECT_EQ(At(got, 70, y)[0], 0.0);
  EXPECT_EQ(At(got, 69, y), (Px{0, 0, 0, 0}));
  // Past the flap's reach (d above 100 + 1 - pi R) the flat page shows the source.
  EXPECT_EQ(At(got, 115, y), At(source, 115, y));
}

TEST(PageTurnRenderer, FrontOnlyKeepsAThirdOfTheAlphaOneUnitInsideTheCurlEdge) {
  TapHost host;
  const PixWorld source = distorttest::SmoothOpaque(kW, kH);
  const Settings s = Upright(50, kFrontOnly);
  const PixWorld got = Render(host, s, source);
  // Column 51: d = -49, R + d = 1.
  const double want = kInteger ? std::floor(kWhite * 0.333334) : 0.333334;
  EXPECT_NEAR(At(got, 51, 30)[0], want, kInteger ? 1.0 : 1e-5);
  // The flat page is the source itself; no paper lands in Front Only.
  EXPECT_EQ(At(got, 100, 30), At(source, 100, 30));
  EXPECT_EQ(At(got, 49, 30)[0], 0.0);
}

TEST(PageTurnRenderer, HighlightAtTheBandsMiddle) {
  TapHost host;
  const PixWorld source = distorttest::SmoothOpaque(kW, kH);
  // R = 20 / sin(0.2 pi) puts t = 0.4 at d = -20 (column 80), where w = 0.7 and n = 179.
  const double radius = 20.0 / std::sin(0.2 * std::numbers::pi);
  const PixWorld got = Render(host, Upright(radius, kBackOnly), source);
  const Px p = At(got, 80, 30);
  EXPECT_EQ(p[0], kWhite);
  if constexpr (kWhite == 255.0) {
    EXPECT_EQ(p[1], 179 + ((77 * 196) >> 8) - 1);
    EXPECT_EQ(p[3], 179 + ((77 * 180) >> 8) - 1);
  } else if constexpr (kInteger) {
    EXPECT_EQ(p[1], 22911 + ((25186 * (32768 - 22912)) >> 15));
  } else {
    const double k = 179.0 / 255.0;
    EXPECT_NEAR(p[1], 196.0 / 255.0 * (1.0 - k) + k, 1e-5);
    EXPECT_NEAR(p[3], 180.0 / 255.0 * (1.0 - k) + k, 1e-5);
  }
}

TEST(PageTurnRenderer, BackIsUnlitAcrossTheLightOrWithoutIntensity) {
  const PixWorld source = SmoothSource(kW, kH);
  const Settings across{.direction = -60, .radius = 20, .lightDirection = 30, .mode = kBackOnly};
  Settings dark = across;
  dark.lightDirection = -60;
  dark.intensity = 0;
  for (const Settings& s : {across, dark}) {
    TapHost host;
    const PixWorld got = Render(host, s, source);
    long shown = 0;
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const Px p = At(got, x, y);
        if (p[0] == 0.0) continue;
        ++shown;
        ASSERT_EQ(p[1], Paper(196)) << x << ", " << y;
        ASSERT_EQ(p[2], Paper(196)) << x << ", " << y;
        ASSERT_EQ(p[3], Paper(180)) << x << ", " << y;
      }
    EXPECT_GT(shown, 50);
  }
}

TEST(PageTurnRenderer, BackOnlyWithoutBackFaceIsThePaperCutToThePage) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = multipasstest::MakeWorld(kW, kH, [](long, long) { return Px{0.5, 0.1, 0.9, 0.4}; });
  Settings s = Upright(30, kBackOnly);
  s.intensity = 0;
  const PixWorld got = Render(host, s, source);
  const double half = kInteger ? std::round(kWhite * 0.5) : 0.5;
  // Columns 100 to 106 look the flap up at 100 - pi R - d >= -1; beyond it nothing lands.
  for (long x : {100L, 103L, 105L}) EXPECT_EQ(At(got, x, 20), (Px{half, Paper(196), Paper(196), Paper(180)})) << x;
  // Column 106 looks it up at -0.25, outside the layer: transparent at this quality.
  EXPECT_EQ(At(got, 106, 20), (Px{0, 0, 0, 0}));
  EXPECT_EQ(At(got, 110, 20), (Px{0, 0, 0, 0}));
}

// Destinations larger and smaller than the source: the rows and columns both have are
// rendered from the source; beyond the source the page is transparent.
TEST(PageTurnRenderer, UnequalSourceAndDestinationWorkOnTheSharedArea) {
  const PixWorld source = distorttest::SmoothOpaque(60, 40);
  for (auto [w, h] : {std::pair{90L, 60L}, {40L, 30L}, {90L, 20L}, {30L, 70L}}) {
    TapHost host;
    Settings s{.foldX = 0.05, .direction = 90, .radius = 4, .mode = kFrontOnly};
    const PixWorld got = Render(host, s, source, nullptr, w, h);
    const double fold = 0.05 * double(w);
    for (long y = 0; y < h; ++y)
      for (long x = long(std::ceil(fold)); x < w; ++x) {
        const Px want = x < 60 && y < 40 ? At(source, x, y) : Px{0, 0, 0, 0};
        ASSERT_EQ(At(got, x, y), want) << w << " x " << h << " at " << x << ", " << y;
      }
  }
}

TEST(PageTurnRenderer, OneAndSixteenWorkersGiveTheSamePixels) {
  const PixWorld source = SmoothSource(203, 157);
  const PixWorld back = distorttest::SmoothOpaque(203, 157);
  for (int quality : {2, 0}) {
    std::vector<PixWorld> renders;
    for (unsigned workers : {1u, 16u}) {
      MPSetProcessorsForTesting(workers);
      TapHost host;
      host.quality = quality;
      renders.push_back(Render(host, Settings{.radius = 25}, source, &back));
      MPSetProcessorsForTesting(0);
    }
    EXPECT_EQ(multipasstest::Read(renders[0]).p, multipasstest::Read(renders[1]).p) << "quality " << quality;
  }
}

TEST(PageTurnRenderer, DamagedSettingsAndTinyImagesRender) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const std::vector<Settings> settings = {
      {.radius = 4},     {.radius = 1000},  {.radius = nan},         {.radius = inf},
      {.radius = 0},     {.radius = -5},    {.direction = nan},      {.direction = 35999},
      {.foldX = nan},    {.foldY = inf},    {.lightDirection = nan}, {.intensity = nan},
      {.lightDirection = 0, .intensity = 1e30}, {.intensity = -1e30}, {.mode = 255}, {.mode = -1},
  };
  PixWorld source = SmoothSource(32, 24);
  if constexpr (kInteger) {
    // Channels beyond white, as far as the integer forms go.
    const auto top = std::numeric_limits<BuildTraits::Channel>::max();
    source.Line(3).pixels[4] = Pix{{top, top, top, top}};
    source.Line(20).pixels[30] = Pix{{1, top, 0, top}};
  } else {
    Pix& bad = source.Line(3).pixels[4];
    bad.alpha = nan;
    bad.red = nan;
    bad.green = inf;
    bad.blue = -inf;
    Pix& far = source.Line(20).pixels[30];
    far.alpha = inf;
    far.red = 1e30f;
    far.green = nan;
  }
  for (const Settings& s : settings)
    for (int quality : {2, 0}) {
      TapHost host;
      host.quality = quality;
      Render(host, s, source, &source);
      Render(host, s, source);
      Render(host, s, PixWorld(1, 1));
      Render(host, s, PixWorld(0, 0));
    }
}

}  // namespace
