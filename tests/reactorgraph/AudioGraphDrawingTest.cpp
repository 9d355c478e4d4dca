// The audio graph panel and its runs in this build's pixels: coverage counted from the bottom,
// the untouched last column and bottom row, opacity, the black backing, the meters, the
// sampler boxes and the colours each depth stores.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "reactor/AudioGraphOverlay.h"
#include "reactor/ReactorParamIds.h"

namespace {

using namespace GEN2;

constexpr int kW = 400, kH = 200;

// Colours as this build stores them.
struct DepthColours {
  Pix outline;     // (1, 0.1, 0.1, 0.1)
  Pix level;       // (1, 0.4, 0.4, 0.4)
  Pix cutLevel;    // (1, 0, 0.4, 0.4)
  Pix halfRed;     // red at opacity 50 over opaque black
  Pix boxOnce;     // white at 0.2 over opaque black
  Pix red;
};

#if defined(KRV_BUILD_FLOAT)
const DepthColours kColours{{{1.0f, 0.1f, 0.1f, 0.1f}}, {{1.0f, 0.4f, 0.4f, 0.4f}}, {{1.0f, 0.0f, 0.4f, 0.4f}},
                            {{1.0f, 0.5f, 0.0f, 0.0f}}, {{1.0f, 0.2f, 0.2f, 0.2f}}, {{1.0f, 1.0f, 0.0f, 0.0f}}};
#elif defined(KRV_BUILD_8BIT)
const DepthColours kColours{{{255, 25, 25, 25}}, {{255, 102, 102, 102}}, {{255, 0, 102, 102}},
                            {{255, 126, 0, 0}},  {{255, 50, 50, 50}},    {{255, 255, 0, 0}}};
#else
const DepthColours kColours{{{32768, 3276, 3276, 3276}},   {{32768, 13107, 13107, 13107}}, {{32768, 0, 13107, 13107}},
                            {{32768, 16384, 0, 0}},        {{32768, 6553, 6553, 6553}},    {{32768, 32768, 0, 0}}};
#endif

bool Same(const Pix& a, const Pix& b) { return std::memcmp(&a, &b, sizeof(Pix)) == 0; }

// Frame coordinates counted from the bottom, as the runs take them.
Pix At(const PixWorld& w, int x, int y) { return w.Line(kH - 1 - y).pixels[x]; }

PixWorld Frame(const Pix& fill) {
  PixWorld w(kW, kH);
  w.Fill(w.Box(), fill);
  return w;
}

std::vector<Pix> Pixels(const PixWorld& w) {
  std::vector<Pix> all;
  for (int row = 0; row < kH; ++row) all.insert(all.end(), w.Line(row).pixels, w.Line(row).pixels + kW);
  return all;
}

// Which pixels differ from the fill, as (column, row from the top).
std::set<std::pair<int, int>> Changed(const PixWorld& w, const Pix& fill) {
  std::set<std::pair<int, int>> changed;
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x)
      if (!Same(w.Line(row).pixels[x], fill)) changed.insert({x, row});
  return changed;
}

// The panel from (0.1, 0.1) to (0.9, 0.9) of a 400 x 200 frame: bars from x 40 over 304
// columns, meters from x 343 to 359 (the strip's start is 343.99998 in float), y from 20 to 180;
// eight graph entries.
AudioGraphSettings Panel(float opacity = 1.0f, unsigned show = 0) {
  AudioGraphSettings s;
  s.opacity = opacity;
  s.showGraph = show;
  s.hasCorners = true;
  s.corner1[0] = s.corner1[1] = 0.1f;
  s.corner2[0] = s.corner2[1] = 0.9f;
  return s;
}

const float kNoLevels[3] = {-1.0f, -1.0f, -1.0f};
const ReactorSampler kNoSamplers[3] = {};

TEST(AudioGraphRuns, CoverageCountsFromTheBottomAndSkipsTheLastColumnAndBottomRow) {
  const Pix c = kColours.red;
  {
    PixWorld w = Frame(Pix::Black);
    DrawVerticalLine(w, c, 5, 0, 10);
    std::set<std::pair<int, int>> expected;
    for (int row = kH - 11; row <= kH - 2; ++row) expected.insert({5, row});
    EXPECT_EQ(Changed(w, Pix::Black), expected);
    PixWorld reversed = Frame(Pix::Black);
    DrawVerticalLine(reversed, c, 5, 10, 0);
    EXPECT_EQ(Changed(reversed, Pix::Black), expected);
  }
  {
    PixWorld w = Frame(Pix::Black);
    DrawHorizontalLine(w, c, 0, -50, kW + 50);
    std::set<std::pair<int, int>> expected;
    for (int x = 0; x <= kW - 2; ++x) expected.insert({x, kH - 1});
    EXPECT_EQ(Changed(w, Pix::Black), expected);
  }
  {
    PixWorld w = Frame(Pix::Black);
    DrawVerticalLine(w, c, -1, 0, 50);
    DrawVerticalLine(w, c, kW, 0, 50);
    DrawHorizontalLine(w, c, -1, 0, 50);
    DrawHorizontalLine(w, c, kH, 0, 50);
    EXPECT_TRUE(Changed(w, Pix::Black).empty());
  }
  {  // The extremes of the coordinates: the whole column but the bottom row.
    PixWorld w = Frame(Pix::Black);
    DrawVerticalLine(w, c, 7, std::numeric_limits<long>::min(), std::numeric_limits<long>::max());
    EXPECT_EQ(Changed(w, Pix::Black).size(), size_t(kH - 1));
  }
  {  // A box reaching past every edge: everything but the last column and the bottom row.
    PixWorld w = Frame(Pix::Black);
    ColorInBoxedArea(w, c, -100, kW + 100, -100, kH + 100);
    const auto changed = Changed(w, Pix::Black);
    EXPECT_EQ(changed.size(), size_t(kW - 1) * size_t(kH - 1));
    EXPECT_FALSE(changed.count({kW - 1, 0}));
    EXPECT_FALSE(changed.count({0, kH - 1}));
  }
}

TEST(AudioGraphPanel, HalfOpacityOverOpaqueFramesAndNothingAtZero) {
  const float values[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  const float levels[3] = {0.5f, -1.0f, -1.0f};
  PixWorld half = Frame(Pix::Black);
  DrawAudioGraph(half, Panel(0.5f), values, 8, levels, kNoSamplers);
  // Bar 1 is the second colour stop, pure red, at x 78 to 116.
  EXPECT_TRUE(Same(At(half, 97, 100), kColours.halfRed));

  PixWorld none = Frame(Pix::White);
  const std::vector<Pix> before = Pixels(none);
  DrawAudioGraph(none, Panel(0.0f), values, 8, levels, kNoSamplers);
  EXPECT_EQ(std::memcmp(Pixels(none).data(), before.data(), before.size() * sizeof(Pix)), 0);
}

TEST(AudioGraphPanel, TheBlackBackingIsOpaqueAndSoIsEverythingOverIt) {
  const float values[8] = {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
  PixWorld w = Frame(Pix::White);
  DrawAudioGraph(w, Panel(0.3f, kShowGraphWithBlackBackground), values, 8, kNoLevels, kNoSamplers);
  EXPECT_TRUE(Same(At(w, 97, 40), kColours.red));     // in bar 1, below its top at y 60
  EXPECT_TRUE(Same(At(w, 97, 150), Pix::Black));      // the bar area above it
  EXPECT_TRUE(Same(At(w, 40, 100), kColours.outline));
  EXPECT_TRUE(Same(At(w, 20, 100), Pix::White));      // outside the panel
}

TEST(AudioGraphPanel, MetersShareTheStripAndShowTheirLevels) {
  const float values[8] = {};
  {  // No slot in use: one dark meter the whole strip wide, no level.
    PixWorld w = Frame(Pix::Black);
    DrawAudioGraph(w, Panel(), values, 8, kNoLevels, kNoSamplers);
    for (int x = 343; x <= 359; ++x) EXPECT_TRUE(Same(At(w, x, 100), kColours.outline)) << x;
    EXPECT_TRUE(Same(At(w, 342, 100), Pix::Black));
    EXPECT_TRUE(Same(At(w, 360, 100), Pix::Black));
  }
  {  // A level of 1.5: a full-height bar, its red cut.
    PixWorld w = Frame(Pix::Black);
    const float levels[3] = {1.5f, -1.0f, -1.0f};
    DrawAudioGraph(w, Panel(), values, 8, levels, kNoSamplers);
    EXPECT_TRUE(Same(At(w, 352, 21), kColours.outline));  // runs start above their lower end
    EXPECT_TRUE(Same(At(w, 352, 22), kColours.cutLevel));
    EXPECT_TRUE(Same(At(w, 352, 179), kColours.cutLevel));
    EXPECT_TRUE(Same(At(w, 345, 100), kColours.outline));  // outside the middle half
  }
  {  // Two slots in use (A and C): two half-width meters, level 0.5 reaching y 100 in grey.
    PixWorld w = Frame(Pix::Black);
    const float levels[3] = {0.5f, -1.0f, 0.5f};
    DrawAudioGraph(w, Panel(), values, 8, levels, kNoSamplers);
    std::set<int> levelColumns;
    for (int x = 330; x < 370; ++x)
      if (Same(At(w, x, 60), kColours.level)) levelColumns.insert(x);
    EXPECT_EQ(levelColumns, (std::set<int>{345, 346, 347, 348, 353, 354, 355, 356}));
    EXPECT_TRUE(Same(At(w, 347, 100), kColours.level));
    EXPECT_TRUE(Same(At(w, 347, 101), kColours.outline));
  }
}

TEST(AudioGraphPanel, BarsAreOneColumnWiderThanTheirPitchAndOverlapByOne) {
  // Seven entries over the bar area: a pitch that is not a whole number of columns.
  const float spread = 0.9f - 0.1f;
  const int barPixels = int((spread - 0.05f * spread) * float(kW));
  const double pitch = double(float(barPixels) / 7.0f);
  const int width = barPixels / 7;
  const auto columns = [&](int i) {  // [first, end) of bar i, brute force from the pitch
    return std::pair<int, int>(int(float(i) * float(pitch) + 40.0f),
                               int(float(width) + float(i) * float(pitch) + 1.0f + 40.0f));
  };
  const float lone[7] = {0, 0, 0, 1, 0, 0, 0};
  PixWorld w = Frame(Pix::Black);
  DrawAudioGraph(w, Panel(), lone, 7, kNoLevels, kNoSamplers);
  std::set<int> covered;
  for (int x = 41; x < 340; ++x)  // inside the outline, left of the meters
    if (!Same(At(w, x, 100), Pix::Black)) covered.insert(x);
  const auto [first, end] = columns(3);
  EXPECT_EQ(end - first, width + 1);
  EXPECT_EQ(*covered.begin(), first);
  EXPECT_EQ(*covered.rbegin(), end - 1);
  EXPECT_EQ(covered.size(), size_t(end - first));
  // The next bar touches this one or starts on its last column.
  EXPECT_GE(columns(4).first, end - 1);
  EXPECT_LE(columns(4).first, end);
  bool overlaps = false;
  for (int i = 0; i < 6; ++i) overlaps = overlaps || columns(i + 1).first == columns(i).second - 1;
  EXPECT_TRUE(overlaps);
}

TEST(AudioGraphPanel, ALinkedSamplerDrawsSlotAsBoxOnce) {
  const float values[8] = {};
  AudioGraphSettings s = Panel();
  s.linkedToA[1] = true;
  for (int k = 0; k < 2; ++k) s.hasSamplerCorners[k] = true;
  const float a[4] = {0.3f, 0.5f, 0.5f, 0.7f}, b[4] = {0.6f, 0.3f, 0.8f, 0.5f};
  std::copy(a, a + 4, s.samplerCorners[0]);
  std::copy(b, b + 4, s.samplerCorners[1]);
  ReactorSampler samplers[3] = {};
  samplers[1].used = 1;  // B in use, A not
  PixWorld w = Frame(Pix::Black);
  DrawAudioGraph(w, s, values, 8, kNoLevels, samplers);
  // A's box snaps to entries 2 and 4: x 116 to 192, y 60 to 100.
  EXPECT_TRUE(Same(At(w, 150, 80), kColours.boxOnce));
  EXPECT_TRUE(Same(At(w, 116, 80), Pix::White));
  EXPECT_TRUE(Same(At(w, 280, 120), Pix::Black));  // B's own corners draw nothing
}

TEST(AudioGraphPanel, CornersOnOnePointGiveAPanelOfAHundredthAndOutsidePanelsAreClipped) {
  const float values[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  const float levels[3] = {1.0f, -1.0f, -1.0f};
  AudioGraphSettings s = Panel();
  s.corner1[0] = s.corner2[0] = 0.5f;
  s.corner1[1] = s.corner2[1] = 0.5f;
  PixWorld w = Frame(Pix::Black);
  DrawAudioGraph(w, s, values, 8, levels, kNoSamplers);
  const auto changed = Changed(w, Pix::Black);
  ASSERT_FALSE(changed.empty());
  for (const auto& [x, row] : changed) {
    EXPECT_GE(x, 200);
    EXPECT_LE(x, 204);
    EXPECT_GE(row, kH - 1 - 102);
    EXPECT_LE(row, kH - 1 - 100);
  }

  AudioGraphSettings outside = Panel();
  outside.corner1[0] = -0.5f;
  outside.corner1[1] = -0.5f;
  outside.corner2[0] = 1.5f;
  outside.corner2[1] = 1.5f;
  PixWorld clipped = Frame(Pix::Black);
  DrawAudioGraph(clipped, outside, values, 8, levels, kNoSamplers);
  for (int row = 0; row < kH; ++row) EXPECT_TRUE(Same(clipped.Line(row).pixels[kW - 1], Pix::Black));
  for (int x = 0; x < kW; ++x) EXPECT_TRUE(Same(clipped.Line(kH - 1).pixels[x], Pix::Black));
  EXPECT_FALSE(Same(At(clipped, 100, 100), Pix::Black));
}

TEST(AudioGraphPanel, AFrameWithoutPixelsIsLeftAlone) {
  PixWorld empty;
  const float values[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  DrawAudioGraph(empty, Panel(), values, 8, kNoLevels, kNoSamplers);
  ColorInBoxedArea(empty, kColours.red, 0, 10, 0, 10);
  SUCCEED();
}

}  // namespace
