/*
 * Pins down the fixed-size gradient record: its byte layout, sampling, editing, colour
 * adjustments, blending and stream form. Make and Full fill records directly, bypassing
 * AddColorAtPosition, so that each test controls the exact stops and count. Sampling is checked
 * against an independent blend in Reference, while edits and failed reads are mostly checked by
 * comparing bytes. Those byte comparisons cover either the whole record or just the count and the
 * stops in use, depending on whether the slots behind them are expected to match.
 */
#include "ui/gradient/FlatColorGradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "compat/MemoryHandles.h"
#include "platform/streams/StreamErrors.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"

namespace {

using GEN2::FlatColorGradient;
using OGL_KRV6_AE::Color;

constexpr float kTol = 1e-5f;

void ExpectColor(const Color& c, float r, float g, float b, float a, const char* what) {
  EXPECT_NEAR(c.r, r, kTol) << what;
  EXPECT_NEAR(c.g, g, kTol) << what;
  EXPECT_NEAR(c.b, b, kTol) << what;
  EXPECT_NEAR(c.a, a, kTol) << what;
}

// Stores the stops in the order given, without sorting, so callers must list them by rising
// position. The count is cleared first because a new record already holds one stop. Slots behind
// the count keep their constructed contents, which lets two such records be compared byte for
// byte.
FlatColorGradient Make(std::initializer_list<std::pair<float, Color>> stops) {
  FlatColorGradient g;
  g.count = 0;
  for (const auto& [p, c] : stops) g.stops[g.count++] = {c, p};
  return g;
}

// A plain reference: the first stop whose position exceeds x closes the segment, blended
// linearly in double.
Color Reference(const FlatColorGradient& g, float x) {
  const int n = g.count;
  // Needs at least one stop, since both ends are read without checking the count.
  if (x <= g.stops[0].position) return g.stops[0].color;
  if (x >= g.stops[n - 1].position) return g.stops[n - 1].color;
  for (int i = 1; i < n; ++i) {
    const auto& lo = g.stops[i - 1];
    const auto& hi = g.stops[i];
    if (hi.position == x) return hi.color;
    if (hi.position > x) {
      // The earlier tests leave lo.position < x < hi.position, so the divisor is never zero. For x
      // = 0.2 between red at 0.1 and half-transparent green at 0.3, u is 0.5, which gives red 0.5,
      // green 0.5 and alpha 0.75.
      const double u = (double(x) - lo.position) / (double(hi.position) - lo.position);
      auto mix = [u](float a, float b) { return float((1 - u) * a + u * b); };
      return {mix(lo.color.r, hi.color.r), mix(lo.color.g, hi.color.g), mix(lo.color.b, hi.color.b),
              mix(lo.color.a, hi.color.a)};
    }
  }
  return g.stops[n - 1].color;
}

const Color kWhite(1, 1, 1, 1);
const Color kBlack(0, 0, 0, 1);

TEST(FlatColorGradient, RecordIsTheStoredByteImage) {
  FlatColorGradient g;
  EXPECT_EQ(g.count, 1);
  // 4 bytes of count plus 32 slots of 20 bytes, each a colour of four floats followed by its
  // position.
  unsigned char bytes[644];
  std::memcpy(bytes, &g, sizeof g);
  int32_t count;
  float slot5red;
  std::memcpy(&count, bytes, 4);
  // Slot 5 starts at byte 104. It lies behind the count of 1, so finding 1.0 there shows that
  // construction fills unused slots too.
  std::memcpy(&slot5red, bytes + 4 + 20 * 5, 4);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(slot5red, 1.0f);
  ExpectColor(g.GetColorAtPosition(0.7f), 1, 1, 1, 1, "default is white");
}

TEST(FlatColorGradient, PresetsSampleAsListed) {
  struct Case {
    int preset;
    float x;
    Color expected;
  };
  const Case cases[] = {
      {0, 0.25f, {0.75f, 0.75f, 0.75f, 1}}, {5, 0.1f, {0.08f, 0.5f, 0.08f, 1}}, {5, 0.9f, {0.375f, 0.25f, 0, 1}},
      {2, 0.75f, {0, 0.5f, 1, 1}},          {3, 0.25f, {0, 0, 0.5f, 1}},        {4, 0.25f, {1, 0.5f, 0, 1}},
  };
  for (const Case& c : cases) {
    FlatColorGradient g;
    g.Init(GEN2::PresetGradient(c.preset));
    ExpectColor(g.GetColorAtPosition(c.x), c.expected.r, c.expected.g, c.expected.b, c.expected.a, "preset");
  }
  FlatColorGradient spectrum;
  spectrum.Init(GEN2::kPresetSpectrum);
  ASSERT_EQ(spectrum.count, 7);
  // These are the odd fourteenths, 1/14 to 13/14, as exact float values.
  const float positions[] = {0.071428575f, 0.21428573f, 0.35714287f, 0.5f, 0.64285713f, 0.78571427f, 0.9285714f};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(spectrum.stops[i].position, positions[i]) << i;
  // Stop 1 is one float step above the nearest value to 3/14, so computing the position as 3.0f /
  // 14.0f would change the stored bytes.
  EXPECT_EQ(spectrum.stops[1].position, std::nextafter(3.0f / 14.0f, 1.0f));

  FlatColorGradient unchanged = spectrum;
  // A preset number outside the known ones leaves the record as it was.
  unchanged.Init(GEN2::PresetGradient(6));
  EXPECT_EQ(std::memcmp(&unchanged, &spectrum, sizeof spectrum), 0);
}

TEST(FlatColorGradient, SamplingMatchesAPlainLinearBlend) {
  FlatColorGradient g = Make({{0.1f, {1, 0, 0, 1}}, {0.3f, {0, 1, 0, 0.5f}}, {0.35f, {0, 0, 1, 1}}, {0.9f, {1, 1, 0, 0}}});
  // Runs from -0.1 to 1.1, so both ends are also sampled outside the stops.
  for (int k = -10; k <= 110; ++k) {
    const float x = k / 100.0f;
    const Color want = Reference(g, x);
    const Color got = g.GetColorAtPosition(x);
    ExpectColor(got, want.r, want.g, want.b, want.a, "blend");
  }
}

TEST(FlatColorGradient, EqualPositionsMakeHardEdges) {
  FlatColorGradient same = Make({{0.4f, {1, 0, 0, 1}}, {0.4f, {0, 1, 0, 1}}, {0.4f, {0, 0, 1, 1}}});
  // Even 0.9, which lies past every stop, gives stop 0. Reference would return the last stop
  // there, so this case is spelled out by hand.
  for (float x : {0.0f, 0.4f, 0.9f}) ExpectColor(same.GetColorAtPosition(x), 1, 0, 0, 1, "stop 0 everywhere");

  FlatColorGradient edge = Make({{0, kWhite}, {0.5f, kBlack}, {0.5f, kWhite}, {1, kBlack}});
  // At the shared position itself the first stop of the pair wins, hence black; the second takes
  // over from the next float upwards.
  const Color at = edge.GetColorAtPosition(0.5f);
  EXPECT_EQ(at.r, 0.0f);
  EXPECT_EQ(at.g, 0.0f);
  const float below = std::nextafter(0.5f, 0.0f), above = std::nextafter(0.5f, 1.0f);
  EXPECT_NEAR(edge.GetColorAtPosition(below).r, 0.0f, 1e-5f);  // white fading to black
  EXPECT_NEAR(edge.GetColorAtPosition(0.25f).r, 0.5f, 1e-5f);
  EXPECT_NEAR(edge.GetColorAtPosition(above).r, 1.0f, 1e-5f);  // white again, fading to black
  EXPECT_NEAR(edge.GetColorAtPosition(0.75f).r, 0.5f, 1e-5f);
}

TEST(FlatColorGradient, EmptyAndNegativeCountSampleTransparentBlack) {
  for (int32_t n : {0, -3}) {
    FlatColorGradient g;
    g.count = n;
    ExpectColor(g.GetColorAtPosition(0.5f), 0, 0, 0, 0, "empty");
    // A negative count must be treated as empty here, or the new stop would be written in front of
    // the array.
    g.AddColorAtPosition({0, 1, 0, 1}, 0.3f, false);
    EXPECT_EQ(g.count, 1);
    EXPECT_EQ(g.stops[0].position, 0.3f);
  }
}

TEST(FlatColorGradient, InsertionKeepsOrder) {
  FlatColorGradient g = Make({{0, kWhite}, {0.5f, kBlack}, {1, kWhite}});
  g.AddColorAtPosition({1, 0, 0, 1}, 0.5f, false);
  ASSERT_EQ(g.count, 4);
  EXPECT_EQ(g.stops[1].color.r, 0.0f);  // the old stop keeps its place
  EXPECT_EQ(g.stops[2].color.r, 1.0f);
  EXPECT_EQ(g.stops[2].position, 0.5f);

  // Two stops now share 0.5. The black one at index 1 turns blue, and the red one behind it stays.
  g.AddColorAtPosition({0, 0, 1, 1}, 0.5f, true);
  EXPECT_EQ(g.count, 4);
  EXPECT_EQ(g.stops[1].color.b, 1.0f);  // the first stop of that position is replaced

  // Positions outside 0 to 1 are accepted and kept unclamped.
  g.AddColorAtPosition({0, 1, 0, 1}, -1.0f, false);
  g.AddColorAtPosition({0, 1, 0, 1}, 2.0f, false);
  ASSERT_EQ(g.count, 6);
  EXPECT_EQ(g.stops[0].position, -1.0f);
  EXPECT_EQ(g.stops[5].position, 2.0f);
}

// Holds 31 stops, the largest count in use, although the record has 32 slots. Red equals the
// position, and the last stop sits at 1.0.
FlatColorGradient Full() {
  FlatColorGradient g;
  g.count = 0;
  for (int i = 0; i < 31; ++i) g.stops[g.count++] = {{i / 30.0f, 0, 0, 1}, i / 30.0f};
  return g;
}

TEST(FlatColorGradient, FullGradientDropsItsLastStop) {
  FlatColorGradient beyond = Full();
  const FlatColorGradient before = beyond;
  beyond.AddColorAtPosition({0, 1, 0, 1}, 2.0f, false);
  EXPECT_EQ(beyond.count, 31);
  // Compares the count and the 31 stops in use; slot 31 is left out because the insertion may have
  // used it.
  EXPECT_EQ(std::memcmp(&beyond, &before, 4 + 31 * 20), 0);

  FlatColorGradient front = Full();
  front.AddColorAtPosition({0, 1, 0, 1}, -1.0f, false);
  EXPECT_EQ(front.count, 31);
  EXPECT_EQ(front.stops[0].position, -1.0f);
  // Every old stop moved up by one, so the one at 29/30 is now last and the one at 1.0 is gone.
  EXPECT_EQ(front.stops[30].position, before.stops[29].position);

  // A damaged count is bounded too: the insertion stays inside the 32 slots.
  FlatColorGradient damaged = Full();
  damaged.count = 1000;
  damaged.AddColorAtPosition({0, 1, 0, 1}, 0.5f, false);
  EXPECT_EQ(damaged.count, 31);
}

TEST(FlatColorGradient, MoveAndRemove) {
  FlatColorGradient g = Make({{0.1f, {1, 0, 0, 1}}, {0.2f, {0, 1, 0, 1}}, {0.3f, {0, 0, 1, 1}}});
  // The return value is the stop's new index. Moving 0.1 to 0.5 passes both other stops, so they
  // shift down and the moved one ends at index 2.
  EXPECT_EQ(g.MoveColorToPosition(0, 0.5f), 2);
  EXPECT_EQ(g.stops[0].position, 0.2f);
  EXPECT_EQ(g.stops[1].position, 0.3f);
  EXPECT_EQ(g.stops[2].position, 0.5f);
  EXPECT_EQ(g.stops[2].color.r, 1.0f);

  // An index past the end is clamped to the last stop, which is the red one moved just before.
  EXPECT_EQ(g.MoveColorToPosition(40, 0.0f), 0);  // acts on stop 2
  EXPECT_EQ(g.stops[0].color.r, 1.0f);
  EXPECT_EQ(g.stops[0].position, 0.0f);

  FlatColorGradient empty;
  empty.count = 0;
  // With no stop to move the result is -1, so callers must test it before using it as an index.
  EXPECT_EQ(empty.MoveColorToPosition(0, 0.5f), -1);

  FlatColorGradient one;
  // The last remaining stop cannot be removed, so removal never leaves a gradient empty.
  one.RemoveColor(0);
  EXPECT_EQ(one.count, 1);
  g.RemoveColor(1);
  ASSERT_EQ(g.count, 2);
  EXPECT_EQ(g.stops[1].position, 0.3f);
}

TEST(FlatColorGradient, InvertTwiceIsExactOnExactComplements) {
  FlatColorGradient g = Make({{0, {1, 0, 0, 1}}, {0.25f, {0, 1, 0, 0.5f}}, {0.5f, {0, 0, 1, 1}}, {1, {1, 1, 0, 1}}});
  const FlatColorGradient original = g;
  // Each position p becomes 1 - p and the order is reversed to keep the stops sorted: the stop at
  // 0.25 goes from index 1 to index 2 at 0.75.
  g.Invert();
  EXPECT_EQ(g.stops[0].position, 0.0f);
  EXPECT_EQ(g.stops[0].color.g, 1.0f);  // the last stop's colour
  EXPECT_EQ(g.stops[1].position, 0.5f);
  EXPECT_EQ(g.stops[2].position, 0.75f);
  g.Invert();
  // Quarters have exact complements in float, so a second inversion restores every byte. Other
  // positions may come back slightly rounded.
  EXPECT_EQ(std::memcmp(&g, &original, sizeof g), 0);

  FlatColorGradient odd = Make({{0, kWhite}, {0.25f, kBlack}, {1, kWhite}});
  // With an odd count the middle stop has no partner to swap with, yet its position must still be
  // mirrored.
  odd.Invert();
  EXPECT_EQ(odd.stops[1].position, 0.75f);
}

TEST(FlatColorGradient, ContrastAndBrightenFollowTheirFormulas) {
  struct Case {
    float amount, in, out;
  };
  // The values follow 0.5 + (c - 0.5) / (1 - amount), limited to 0 to 1. For 0.05 and 0.9 that is
  // 0.5 + 0.4 / 0.95 = 0.92105. Amount 1 would divide by zero and acts as a threshold instead,
  // with 0.5 staying put; amount 2 flips the sign, so 0.9 becomes 0.1.
  const Case contrast[] = {{0, 0.9f, 0.9f},  {0, 0.3f, 0.3f},  {0.05f, 0.9f, 0.92105f}, {1, 0.6f, 1},
                           {1, 0.5f, 0.5f}, {1, 0.4f, 0},     {2, 0.9f, 0.1f},         {0.5f, 0.9f, 1}};
  for (const Case& c : contrast) {
    FlatColorGradient g = Make({{0.3f, {c.in, c.in, c.in, 0.25f}}});
    g.Contrast(c.amount);
    EXPECT_NEAR(g.stops[0].color.r, c.out, kTol) << c.amount << " " << c.in;
    EXPECT_EQ(g.stops[0].color.a, 0.25f);
    EXPECT_EQ(g.stops[0].position, 0.3f);
  }
  // The amount is added and the sum limited to 0 to 1: 0.98 + 0.05 ends at 1, and 0.2 - 0.3 at 0.
  const Case brighten[] = {{0.05f, 0.98f, 1}, {0.05f, 0.5f, 0.55f}, {-0.3f, 0.2f, 0}};
  for (const Case& c : brighten) {
    FlatColorGradient g = Make({{0.3f, {c.in, c.in, c.in, 0.25f}}});
    g.Brighten(c.amount);
    EXPECT_NEAR(g.stops[0].color.b, c.out, kTol) << c.amount << " " << c.in;
    EXPECT_EQ(g.stops[0].color.a, 0.25f);
  }
}

TEST(FlatColorGradient, InterpolateToBlendsAtTheUnionOfPositions) {
  const FlatColorGradient a = Make({{0, {1, 0, 0, 0.2f}}, {0.5f, {0, 1, 0, 0.2f}}, {1, {0, 0, 1, 0.2f}}});
  const FlatColorGradient b = Make({{0, {0, 0, 0, 0.9f}}, {1, {1, 1, 1, 0.7f}}});
  for (float t : {0.0f, 0.3f, 1.0f}) {
    // The argument is both input and output: it enters as B and leaves as the blend, so each t
    // needs a fresh copy.
    FlatColorGradient r = b;
    a.InterpolateTo(r, t);
    for (float x : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
      const Color ca = a.GetColorAtPosition(x), cb = b.GetColorAtPosition(x), got = r.GetColorAtPosition(x);
      // At t = 0.3 and x = 0.5, A is pure green and B mid grey, so red is 0.3 * 0.5 = 0.15 and
      // green 0.7 + 0.15 = 0.85.
      EXPECT_NEAR(got.r, (1 - t) * ca.r + t * cb.r, 1e-3f) << t << " " << x;
      EXPECT_NEAR(got.g, (1 - t) * ca.g + t * cb.g, 1e-3f) << t << " " << x;
      EXPECT_NEAR(got.b, (1 - t) * ca.b + t * cb.b, 1e-3f) << t << " " << x;
      EXPECT_NEAR(got.a, cb.a, kTol) << "B's alpha";
    }
  }
  FlatColorGradient atZero = b;
  a.InterpolateTo(atZero, 0.0f);
  EXPECT_EQ(atZero.count, 3);  // gained A's middle position
}

std::vector<char> WriteToBytes(const FlatColorGradient& g) {
  Handle h = nullptr;
  {
    // The inner block ends the stream's life before the handle is measured and copied.
    StreamOutHandle<BigEndian> out(&h, 16);
    g.Write(out);
    EXPECT_EQ(out.GetError(), 0);
  }
  std::vector<char> bytes(*h, *h + GetHandleSize(h));
  DisposeHandle(h);
  return bytes;
}

TEST(FlatColorGradient, StreamFormIsBigEndianAndReplacesTheCount) {
  FlatColorGradient five;
  five.count = 0;
  for (int i = 0; i < 5; ++i) five.stops[five.count++] = {{0.1f * i, 0.2f, 0.3f, 0.4f}, 0.2f * i};
  const std::vector<char> bytes = WriteToBytes(five);
  // Two 4-byte words, version and count, precede 20 bytes per stop. Slots behind the count are not
  // written, unlike in the 644-byte record.
  ASSERT_EQ(bytes.size(), 8u + 5 * 20);
  EXPECT_EQ(bytes[3], 1);  // version 1, big-endian
  EXPECT_EQ(bytes[7], 5);

  FlatColorGradient two = Make({{0, kWhite}, {1, kBlack}});
  StreamInPointer<BigEndian> in(bytes.data(), int64_t(bytes.size()));
  two.Read(in);
  EXPECT_EQ(in.GetError(), 0);
  EXPECT_EQ(two.count, 5);
  EXPECT_EQ(std::memcmp(&two, &five, 4 + 5 * 20), 0);

  // Any version reads the same way.
  std::vector<char> other = bytes;
  other[3] = 7;
  FlatColorGradient v7;
  StreamInPointer<BigEndian> in7(other.data(), int64_t(other.size()));
  v7.Read(in7);
  EXPECT_EQ(v7.count, 5);
}

TEST(FlatColorGradient, DamagedStreamsLeaveTheValue) {
  FlatColorGradient five;
  five.count = 0;
  for (int i = 0; i < 5; ++i) five.stops[five.count++] = {{0.5f, 0.5f, 0.5f, 1}, 0.2f * i};
  const std::vector<char> good = WriteToBytes(five);
  // Returns a copy of the good stream with four bytes at the offset replaced by the word, high
  // byte first.
  auto withWord = [&](size_t offset, uint32_t word) {
    std::vector<char> b = good;
    const char big[4] = {char(word >> 24), char(word >> 16), char(word >> 8), char(word)};
    std::copy(big, big + 4, b.begin() + offset);
    return b;
  };
  // The count follows the 4-byte version.
  auto withCount = [&](int32_t n) { return withWord(4, uint32_t(n)); };
  const std::vector<char> nanStop = withWord(8 + 20 + 4, 0x7FC00000u);  // stop 1's red
  struct Case {
    const char* what;
    std::vector<char> bytes;
    int32_t error;
  };
  // The limit is 31 stops, so 32 is refused although the record has room for it. Both oversized
  // counts also ask for more stops than the stream holds, yet kIOErr is expected, so the count
  // must be judged before running out of data.
  const Case cases[] = {
      {"count 32", withCount(32), kIOErr},
      {"count 1000", withCount(1000), kIOErr},
      {"NaN in a stop in use", nanStop, kIOErr},
      {"ends inside a stop", std::vector<char>(good.begin(), good.end() - 3), kEndOfDataErr},
      {"ends after the count", std::vector<char>(good.begin(), good.begin() + 8), kEndOfDataErr},
  };
  for (const Case& c : cases) {
    FlatColorGradient g = Make({{0, kWhite}, {1, kBlack}});
    const FlatColorGradient before = g;
    StreamInPointer<BigEndian> in(c.bytes.data(), int64_t(c.bytes.size()));
    g.Read(in);
    EXPECT_EQ(in.GetError(), c.error) << c.what;
    // The whole record is compared, so stops read before the failure must not reach it. In the
    // stream cut by 3 bytes, four complete stops precede the broken one.
    EXPECT_EQ(std::memcmp(&g, &before, sizeof g), 0) << c.what;
  }
  // A negative count reads no stops and is kept, which is harmless.
  const std::vector<char> negative = withCount(-3);
  FlatColorGradient g;
  // Just the version and count are offered; an attempt to read any stop would end in an error.
  StreamInPointer<BigEndian> in(negative.data(), 8);
  g.Read(in);
  EXPECT_EQ(in.GetError(), 0);
  EXPECT_EQ(g.count, -3);
}

TEST(FlatColorGradient, SoundnessOfStoredRecords) {
  FlatColorGradient g;
  EXPECT_TRUE(g.IsSound());
  g.count = -3;
  EXPECT_TRUE(g.IsSound());
  g.count = 32;
  EXPECT_FALSE(g.IsSound());
  g.count = 2;
  g.stops[1].position = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(g.IsSound());
  g.count = 1;  // the NaN lies in a slot not in use
  EXPECT_TRUE(g.IsSound());
  // Infinity is as unsound as NaN in a stop in use.
  g.stops[0].color.a = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(g.IsSound());
}

}  // namespace
