/*
 * Checks ChannelMixer on tiny images by comparing each destination channel with the source, a mark
 * or a value worked out in the test. One test copies source channels back over a marked image. The
 * other, in integer builds only, fills the mixer's lookup table, picks a source for each output
 * channel and shifts one row.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "FilterTestSupport.h"
#include "pixelops/filter/ChannelMixer.h"

namespace {

using namespace FilterTest;

// The table of restored channels, spelled out per value: alpha, red, green, blue.
TEST(ChannelMixer, BlurChannelsRestoreTheListedChannels) {
  struct Case {
    int value;
    bool a, r, g, b;
  } const cases[] = {{1, 1, 0, 0, 0}, {2, 0, 1, 1, 1}, {3, 1, 0, 1, 1}, {4, 1, 1, 0, 1}, {5, 1, 1, 1, 0},
                     {6, 1, 0, 0, 1}, {7, 1, 0, 1, 0}, {8, 1, 1, 0, 0}, {0, 0, 0, 0, 0}, {9, 0, 0, 0, 0}};
  PixWorld src(4, 3);
  FillWorld(src, RampPixel);
  const Pix mark = Make(0.5, 0.25, 0.5, 0.75);
  // Value 6 restores alpha and blue, so red and green must still hold the mark's 0.25 and 0.5. 0
  // and 9 lie outside the listed values and must leave the whole mark.
  for (const Case& c : cases) {
    PixWorld dst(4, 3);
    FillWorld(dst, [&](int, int) { return mark; });
    ChannelMixer(src, dst, dst, kOutputAllColours).CopySource(BlurChannels(c.value));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        const Pix s = At(src, x, y), d = At(dst, x, y);
        EXPECT_EQ(d.alpha, c.a ? s.alpha : mark.alpha) << c.value;
        EXPECT_EQ(d.red, c.r ? s.red : mark.red) << c.value;
        EXPECT_EQ(d.green, c.g ? s.green : mark.green) << c.value;
        EXPECT_EQ(d.blue, c.b ? s.blue : mark.blue) << c.value;
      }
  }
}

#if !defined(KRV_BUILD_FLOAT)
// Every selector against the value computed by hand from the source pixel.
TEST(ChannelMixer, ShiftChannelsTakesEachSelector) {
  constexpr long S = kBuildWhiteLevel;
  PixWorld src(5, 1), dst(5, 1);
  FillWorld(src, [](int x, int) { return Make(0.2 * x, 1.0 - 0.2 * x, 0.1 * x + 0.3, 0.15 * x); });
  ChannelMixer mixer(src, dst, dst, kOutputAllColours);
  auto* table = mixer.LookupTable();
  // Halves its input, so a lookup can't pass for a plain copy: 8-bit entry 200 holds 100; in
  // deeper builds 8000 >> 3 reaches entry 1000, which holds 4000.
  for (int i = 0; i < ChannelMixer::kTableEntries; ++i) table[i] = Channel(std::min<long>(S, long(i) * (k8BitBuild ? 1 : 8) / 2));
  auto luma = [](const Pix& p) { return long((77L * p.red + 150L * p.green + 29L * p.blue) >> 8); };
  auto lookup = [&](long v) { return long(table[k8BitBuild ? v : v >> 3]); };
  // Selector 15 expects what selector 14 left behind, so the loop must run upwards on one mixer.
  for (int sel = 0; sel <= 15; ++sel) {
    // Slots 0 to 3 feed red, green, blue and alpha.
    mixer.SetChannelFrom(0, ChannelMixer::ChannelFrom(sel));
    mixer.SetChannelFrom(1, ChannelMixer::kFromZero);
    mixer.SetChannelFrom(2, ChannelMixer::kFromFull);
    mixer.SetChannelFrom(3, ChannelMixer::kFromRed);
    // Green starts at half, so finding 0 there proves the row was written.
    FillWorld(dst, [](int, int) { return Make(0, 0.5, 0, 0); });
    mixer.ShiftChannels(src.Line(0).pixels, dst.Line(0).pixels);
    for (int x = 0; x < 5; ++x) {
      const Pix p = At(src, x, 0);
      const long want[] = {luma(p), p.red, p.green, p.blue, p.alpha, S, 0, S - luma(p), S - p.red, S - p.green,
                           S - p.blue, lookup(luma(p)), lookup(p.red), lookup(p.green), lookup(p.blue)};
      // An unknown selector leaves the buffer as the previous selector filled it.
      const long expected = sel < 15 ? want[sel] : lookup(p.blue);
      EXPECT_EQ(long(At(dst, x, 0).red), expected) << "selector " << sel << " pixel " << x;
      EXPECT_EQ(long(At(dst, x, 0).green), 0);
      EXPECT_EQ(long(At(dst, x, 0).blue), S);
      EXPECT_EQ(At(dst, x, 0).alpha, p.red);
    }
  }
}
#endif

}  // namespace
