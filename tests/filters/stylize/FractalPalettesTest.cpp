// The eight built-in palettes of "KRV Fractal" against their published key rows: the counts,
// every key row exact, the straight runs exactly on the line between their key rows, Wild's
// entries from 53 on by their rules, the free runs within 4 of the line, and the endings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "filters/stylize/fractal/FractalPalettes.h"

using namespace FractalFilterNS;

namespace {

using Rgb = std::array<int, 3>;
// Lists of keys must ascend strictly by index, because ExpectRun divides by the gap between
// neighbours.
struct Key {
  int index;
  Rgb colour;
};

// Element 0 of a table is its entry count, so the channels of entry i start at 1 + 3i; entry 2 is
// elements 7, 8 and 9. Nothing checks the range here: i must lie in 0..count - 1, and a negative i
// would wrap to a huge size_t.
Rgb Entry(std::span<const int32_t> table, int i) {
  return {int(table[size_t(1 + 3 * i)]), int(table[size_t(2 + 3 * i)]), int(table[size_t(3 + 3 * i)])};
}

// Each key row exact; every entry between two consecutive ones within `tolerance` of the line
// between them (0: exactly on it).
void ExpectRun(std::span<const int32_t> table, const std::vector<Key>& keys, double tolerance) {
  for (size_t k = 0; k < keys.size(); ++k) {
    EXPECT_EQ(Entry(table, keys[k].index), keys[k].colour) << "key row " << keys[k].index;
    // The first key has no run before it.
    if (k == 0) continue;
    const Key& a = keys[k - 1];
    const Key& b = keys[k];
    // Neighbouring indices such as 33 and 34 leave this loop empty, so a jump in colour can be
    // written as two adjacent keys with no line between them.
    for (int i = a.index + 1; i < b.index; ++i) {
      const double s = double(i - a.index) / double(b.index - a.index);
      const Rgb got = Entry(table, i);
      for (int c = 0; c < 3; ++c) {
        const double line = a.colour[size_t(c)] + s * (b.colour[size_t(c)] - a.colour[size_t(c)]);
        // An exact run needs a step that comes out whole, since the entries are integers: from 48
        // at entry 0 to 224 at entry 11, entry 1 is 48 + 176 / 11 = 64.
        if (tolerance == 0.0) {
          EXPECT_EQ(double(got[size_t(c)]), line) << "entry " << i << " channel " << c;
        } else {
          EXPECT_LE(std::fabs(got[size_t(c)] - line), tolerance) << "entry " << i << " channel " << c;
        }
      }
    }
  }
}

TEST(FractalPalettes, CountsAndEndings) {
  const int counts[] = {130, 130, 180, 130, 256, 130, 130, 130};
  for (int p = 0; p < 8; ++p) {
    SCOPED_TRACE(p);
    const std::span<const int32_t> table = BuiltInPalette(p);
    // Fatal, since the reads below index by counts[p] and would leave a shorter table. 130 entries
    // make 391 elements.
    ASSERT_EQ(table.size(), size_t(1 + 3 * counts[p]));
    EXPECT_EQ(table[0], counts[p]);
    // The count is skipped because it may exceed 255, as Grayscale's 256 does.
    for (int32_t v : table.subspan(1)) {
      EXPECT_GE(v, 0);
      EXPECT_LE(v, 255);
    }
    // Grayscale alone ends in white; every other palette ends in black.
    EXPECT_EQ(Entry(table, counts[p] - 1), (p == 4 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}));
  }
  EXPECT_TRUE(BuiltInPalette(8).empty());
  EXPECT_TRUE(BuiltInPalette(-1).empty());
  // Comparing addresses shows that the span views the table itself and not a copy, and fixes which
  // tables the first and last numbers select.
  EXPECT_EQ(BuiltInPalette(0).data(), _ig2p_Palette_Wild.data());
  EXPECT_EQ(BuiltInPalette(7).data(), _ig2p_Palette_Ice2.data());
}

TEST(FractalPalettes, GrayscaleIsTheRamp) {
  // The parentheses around Rgb keep its commas inside one macro argument.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(Entry(_ig2p_Palette_None, i), (Rgb{i, i, i}));
}

TEST(FractalPalettes, CoolSpectrumRunsStraightAndRepeats) {
  ExpectRun(_ig2p_Palette_Chroma,
            {{0, {48, 48, 48}}, {11, {224, 48, 224}}, {22, {48, 48, 224}}, {33, {48, 224, 224}}, {44, {48, 224, 48}},
             {55, {224, 224, 224}}, {66, {224, 224, 48}}, {77, {224, 48, 48}}, {88, {48, 48, 48}}},
            0.0);
  // The cycle is 89 entries long, both black-grey ends included: entry 89 equals entry 0 and entry
  // 177 equals entry 88.
  for (int i = 89; i <= 177; ++i) EXPECT_EQ(Entry(_ig2p_Palette_Chroma, i), Entry(_ig2p_Palette_Chroma, i - 89)) << i;
  // Entry 178 breaks the cycle, which would give (48, 48, 48) as in entry 89.
  EXPECT_EQ(Entry(_ig2p_Palette_Chroma, 178), (Rgb{40, 48, 48}));
}

TEST(FractalPalettes, PrismGreyRampThenStraightRuns) {
  const auto& t = _ig2p_Palette_RAIN4G1;
  EXPECT_EQ(Entry(t, 0), (Rgb{48, 48, 48}));
  for (int i = 1; i <= 32; ++i) {
    // The ramp goes from 4 at entry 1 to 252 at entry 32 in steps of 8, so entry 0 with its 48
    // stands outside it.
    const int v = 4 + 8 * (i - 1);
    EXPECT_EQ(Entry(t, i), (Rgb{v, v, v})) << i;
  }
  ExpectRun(t,
            {{33, {252, 0, 0}}, {34, {252, 28, 0}}, {41, {252, 252, 0}}, {42, {192, 252, 0}}, {45, {0, 252, 0}},
             {46, {0, 252, 60}}, {49, {0, 252, 252}}, {50, {0, 224, 252}}, {57, {0, 0, 252}}, {58, {60, 0, 252}},
             {61, {252, 0, 252}}, {64, {252, 0, 36}}},
            0.0);
  // Entries 65 to 96 repeat 33 to 64, which the run above has already pinned down.
  for (int i = 65; i <= 96; ++i) EXPECT_EQ(Entry(t, i), Entry(t, i - 32)) << i;
  ExpectRun(t,
            {{97, {252, 12, 0}}, {104, {252, 236, 0}}, {105, {224, 252, 0}}, {108, {32, 252, 0}}, {109, {0, 252, 36}},
             {112, {0, 252, 252}}, {114, {0, 196, 252}}, {115, {0, 164, 252}}, {116, {0, 136, 252}},
             {117, {0, 104, 252}}, {119, {0, 48, 252}}, {120, {0, 16, 252}}, {121, {28, 0, 252}},
             {124, {220, 0, 252}}, {125, {252, 0, 216}}, {127, {252, 0, 72}}, {128, {252, 0, 36}}},
            0.0);
}

TEST(FractalPalettes, WildRunsAndItsRulesFrom53On) {
  const auto& t = _ig2p_Palette_Wild;
  EXPECT_EQ(Entry(t, 0), (Rgb{48, 48, 48}));
  ExpectRun(t,
            {{1, {0, 112, 180}}, {2, {0, 92, 192}}, {3, {0, 64, 212}}, {5, {0, 24, 236}}, {6, {0, 0, 252}},
             {13, {112, 0, 140}}, {14, {132, 0, 120}}, {21, {244, 0, 8}}, {22, {252, 0, 0}}, {37, {252, 240, 0}},
             {38, {252, 252, 0}}, {49, {76, 252, 0}}, {50, {64, 252, 0}}, {51, {60, 248, 12}}, {52, {52, 240, 24}}},
            0.0);
  // Entries 53 and 57 fall out of the otherwise smooth run, so these nine are listed one by one.
  // The rule that blackens every fourth entry does not hold yet: 54 % 4 is 2, but its colour is
  // (44, 228, 48).
  const Rgb from53[] = {{0, 0, 0},     {44, 228, 48},  {36, 220, 60},  {32, 216, 76}, {24, 208, 88},
                        {4, 0, 0},     {16, 196, 112}, {8, 188, 124},  {4, 184, 136}};
  for (int i = 53; i <= 61; ++i) EXPECT_EQ(Entry(t, i), from53[i - 53]) << i;
  // These entries override both rules of the loop below. Entry 63 has to be listed: the copy rule
  // would send it to entry -1, outside the table. Entry 117 would otherwise copy the black entry
  // 53.
  const std::vector<Key> own = {{63, {0, 144, 160}}, {64, {0, 124, 176}}, {65, {0, 104, 188}}, {117, {48, 232, 36}}};
  for (int i = 62; i <= 126; ++i) {
    const auto it = std::find_if(own.begin(), own.end(), [i](const Key& k) { return k.index == i; });
    // The order of the cases matters: listed colours first, then black where i % 4 is 2 (62, 66,
    // up to 126), then the copy from 64 entries earlier. Entry 62 is caught by the black rule, so
    // it never reaches the copy with a negative index.
    if (it != own.end()) EXPECT_EQ(Entry(t, i), it->colour) << i;
    else if (i % 4 == 2) EXPECT_EQ(Entry(t, i), (Rgb{0, 0, 0})) << i;
    else EXPECT_EQ(Entry(t, i), Entry(t, i - 64)) << i;
  }
  EXPECT_EQ(Entry(t, 67), Entry(t, 3));
  EXPECT_EQ(Entry(t, 127), (Rgb{0, 144, 160}));
  // The copy ends at entry 127, which still equals entry 63; entry 128 differs from entry 64, (0,
  // 124, 176).
  EXPECT_EQ(Entry(t, 128), (Rgb{0, 136, 168}));
}

TEST(FractalPalettes, FreeRunsStayWithinFourOfTheLine) {
  // The tolerance applies to each channel separately and only between key rows, which stay exact.
  // From 44 to 67 red falls by 60 over 23 entries, so the line itself is not whole there.
  ExpectRun(_ig2p_Palette_Earth,
            {{0, {0, 0, 0}}, {1, {132, 136, 76}}, {10, {124, 80, 44}}, {22, {220, 160, 100}}, {33, {120, 88, 36}},
             {44, {184, 44, 52}}, {67, {124, 84, 40}}, {68, {12, 72, 64}}, {85, {20, 100, 108}}, {100, {20, 68, 76}},
             {109, {120, 72, 40}}, {124, {136, 160, 92}}, {128, {132, 140, 80}}, {129, {0, 0, 0}}},
            4.0);
  ExpectRun(_ig2p_Palette_Silver,
            {{0, {84, 112, 120}}, {1, {92, 120, 132}}, {11, {80, 108, 120}}, {22, {56, 80, 120}}, {24, {44, 84, 112}},
             {25, {36, 88, 104}}, {26, {24, 80, 88}}, {56, {188, 208, 236}}, {62, {176, 196, 224}},
             {95, {136, 160, 176}}, {96, {116, 140, 176}}, {97, {132, 156, 176}}, {128, {96, 120, 132}},
             {129, {0, 0, 0}}},
            4.0);
  ExpectRun(_ig2p_Palette_Clouds,
            {{0, {0, 0, 0}}, {1, {224, 236, 248}}, {6, {252, 252, 252}}, {65, {0, 120, 252}}, {88, {0, 120, 248}},
             {128, {220, 236, 248}}, {129, {0, 0, 0}}},
            4.0);
  // The keys from 8 to 48 carry the same colours as Silver's from 22 to 62, 14 entries earlier.
  ExpectRun(_ig2p_Palette_Ice2,
            {{0, {84, 112, 120}}, {1, {72, 96, 120}}, {8, {56, 80, 120}}, {10, {44, 84, 112}}, {11, {36, 88, 104}},
             {12, {24, 80, 88}}, {42, {188, 208, 236}}, {48, {176, 196, 224}}, {122, {84, 112, 120}},
             {128, {72, 100, 120}}, {129, {0, 0, 0}}},
            4.0);
}

}  // namespace
