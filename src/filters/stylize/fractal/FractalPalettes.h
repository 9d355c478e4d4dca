// The eight built-in palettes of "KRV Fractal", built at compile time from their key rows.
// Each table is the entry count N, then red, green and blue (0 to 255) of every entry; there
// is no alpha: the renderer makes palette colours opaque.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace FractalFilterNS {

namespace palettes {

// One fixed colour of a palette: the entry it belongs to and its levels from 0 to 255. Run needs
// the rows in rising index order, since it fills only forward.
struct KeyRow {
  int index;
  int32_t red, green, blue;
};

// a + (b − a) × k / len rounded half away from zero: exact where the steps are whole.
constexpr int32_t OnLine(int32_t a, int32_t b, int k, int len) {
  const int32_t p = (b - a) * k;
  // Integer division cuts toward zero, so the negative side is mirrored: from 0 to 5 at step 1 of
  // 2 gives (10 + 2) / 4 = 3, and from 0 to −5 gives −3, where the first formula would give −2.
  // len must be above 0.
  const int32_t q = p >= 0 ? (2 * p + len) / (2 * len) : -((-2 * p + len) / (2 * len));
  return a + q;
}

// Fills one palette during compilation. Later calls overwrite earlier ones, and BuildWild uses
// that for its exceptions. A write outside the table in a constant expression does not compile, so
// a wrong key index cannot get into the program.
template <int N>
class Builder {
 public:
  std::array<int32_t, 1 + 3 * N> table{};

  constexpr Builder() { table[0] = N; }

  // Slot 0 holds the count, so entry i starts at 1 + 3i: green (c = 1) of entry 2 is at 1 + 6 + 1
  // = 8.
  constexpr int32_t Channel(int i, int c) const { return table[size_t(1 + 3 * i + c)]; }
  constexpr void Set(int i, int32_t red, int32_t green, int32_t blue) {
    table[size_t(1 + 3 * i)] = red;
    table[size_t(2 + 3 * i)] = green;
    table[size_t(3 + 3 * i)] = blue;
  }
  constexpr void Set(const KeyRow& k) { Set(k.index, k.red, k.green, k.blue); }
  // The key rows, and every entry between two consecutive ones on the straight line between
  // them.
  constexpr void Run(std::initializer_list<KeyRow> keys) {
    const KeyRow* previous = nullptr;
    for (const KeyRow& k : keys) {
      Set(k);
      if (previous != nullptr) {
        const int len = k.index - previous->index;
        // Neighbouring keys have len 1 and nothing between them. From Wild's key 3 to key 5, len
        // is 2 and entry 4 becomes 0, 44, 224.
        for (int step = 1; step < len; ++step)
          Set(previous->index + step, OnLine(previous->red, k.red, step, len),
              OnLine(previous->green, k.green, step, len), OnLine(previous->blue, k.blue, step, len));
      }
      previous = &k;
    }
  }
  // Entries `to` .. `to` + count − 1 become entries `from` ...
  constexpr void Repeat(int from, int to, int count) {
    // Copies upward one entry at a time, so the source entries must already be set, and a target
    // overlapping the source from above would read entries just written.
    for (int i = 0; i < count; ++i) Set(to + i, Channel(from + i, 0), Channel(from + i, 1), Channel(from + i, 2));
  }
};

constexpr auto BuildWild() {
  Builder<130> b;
  b.Set(0, 48, 48, 48);
  b.Run({{1, 0, 112, 180}, {2, 0, 92, 192}, {3, 0, 64, 212}, {5, 0, 24, 236}, {6, 0, 0, 252}, {13, 112, 0, 140},
         {14, 132, 0, 120}, {21, 244, 0, 8}, {22, 252, 0, 0}, {37, 252, 240, 0}, {38, 252, 252, 0},
         {49, 76, 252, 0}, {50, 64, 252, 0}, {51, 60, 248, 12}, {52, 52, 240, 24}});
  const KeyRow after52[] = {{53, 0, 0, 0},     {54, 44, 228, 48},  {55, 36, 220, 60},
                            {56, 32, 216, 76}, {57, 24, 208, 88},  {58, 4, 0, 0},
                            {59, 16, 196, 112}, {60, 8, 188, 124}, {61, 4, 184, 136}};
  for (const KeyRow& k : after52) b.Set(k);
  // From 62 to 126 the pattern of 64 entries earlier, with every fourth entry black; 63 to 65
  // have colours of their own.
  b.Set(62, 0, 0, 0);
  for (int i = 66; i <= 126; ++i) {
    // Entry 66 turns black, 67 copies entry 3, and 125, the last copy, reads entry 61, so the
    // source lies wholly below 66 and is complete by now.
    if (i % 4 == 2) b.Set(i, 0, 0, 0);
    else b.Repeat(i - 64, i, 1);
  }
  const KeyRow exceptions[] = {{63, 0, 144, 160}, {64, 0, 124, 176}, {65, 0, 104, 188}, {117, 48, 232, 36},
                               {127, 0, 144, 160}, {128, 0, 136, 168}, {129, 0, 0, 0}};
  // Must follow the loop: that gave entry 117 the black of entry 53, and the row for 117 puts a
  // green in its place.
  for (const KeyRow& k : exceptions) b.Set(k);
  return b.table;
}

constexpr auto BuildEarth() {
  Builder<130> b;
  // The black entries 0 and 129 sit right beside coloured keys, so no ramp leads into them; a gap
  // there would be filled with a fade.
  b.Run({{0, 0, 0, 0}, {1, 132, 136, 76}, {10, 124, 80, 44}, {22, 220, 160, 100}, {33, 120, 88, 36},
         {44, 184, 44, 52}, {67, 124, 84, 40}, {68, 12, 72, 64}, {85, 20, 100, 108}, {100, 20, 68, 76},
         {109, 120, 72, 40}, {124, 136, 160, 92}, {128, 132, 140, 80}, {129, 0, 0, 0}});
  return b.table;
}

constexpr auto BuildChroma() {
  Builder<180> b;
  b.Run({{0, 48, 48, 48}, {11, 224, 48, 224}, {22, 48, 48, 224}, {33, 48, 224, 224}, {44, 48, 224, 48},
         {55, 224, 224, 224}, {66, 224, 224, 48}, {77, 224, 48, 48}, {88, 48, 48, 48}});
  // Entries 0 to 88 come again as 89 to 177, which leaves 178 and 179 for the two single colours.
  b.Repeat(0, 89, 89);
  b.Set(178, 40, 48, 48);
  b.Set(179, 0, 0, 0);
  return b.table;
}

constexpr auto BuildRain4G1() {
  Builder<130> b;
  b.Set(0, 48, 48, 48);
  // A grey ramp from 4 at entry 1 to 4 + 8 × 31 = 252 at entry 32.
  for (int i = 1; i <= 32; ++i) b.Set(i, 4 + 8 * (i - 1), 4 + 8 * (i - 1), 4 + 8 * (i - 1));
  b.Run({{33, 252, 0, 0}, {34, 252, 28, 0}, {41, 252, 252, 0}, {42, 192, 252, 0}, {45, 0, 252, 0},
         {46, 0, 252, 60}, {49, 0, 252, 252}, {50, 0, 224, 252}, {57, 0, 0, 252}, {58, 60, 0, 252},
         {61, 252, 0, 252}, {64, 252, 0, 36}});
  b.Repeat(33, 65, 32);
  b.Run({{97, 252, 12, 0}, {104, 252, 236, 0}, {105, 224, 252, 0}, {108, 32, 252, 0}, {109, 0, 252, 36},
         {112, 0, 252, 252}, {114, 0, 196, 252}, {115, 0, 164, 252}, {116, 0, 136, 252}, {117, 0, 104, 252},
         {119, 0, 48, 252}, {120, 0, 16, 252}, {121, 28, 0, 252}, {124, 220, 0, 252}, {125, 252, 0, 216},
         {127, 252, 0, 72}, {128, 252, 0, 36}});
  b.Set(129, 0, 0, 0);
  return b.table;
}

constexpr auto BuildNone() {
  Builder<256> b;
  for (int i = 0; i < 256; ++i) b.Set(i, i, i, i);
  return b.table;
}

constexpr auto BuildSilver() {
  Builder<130> b;
  b.Run({{0, 84, 112, 120}, {1, 92, 120, 132}, {11, 80, 108, 120}, {22, 56, 80, 120}, {24, 44, 84, 112},
         {25, 36, 88, 104}, {26, 24, 80, 88}, {56, 188, 208, 236}, {62, 176, 196, 224}, {95, 136, 160, 176},
         {96, 116, 140, 176}, {97, 132, 156, 176}, {128, 96, 120, 132}, {129, 0, 0, 0}});
  return b.table;
}

constexpr auto BuildClouds() {
  Builder<130> b;
  // Between 65 and 88 blue falls by only 4 over 23 entries, so rounding makes plateaus: entry 67
  // is still 252, entry 68 is 251.
  b.Run({{0, 0, 0, 0}, {1, 224, 236, 248}, {6, 252, 252, 252}, {65, 0, 120, 252}, {88, 0, 120, 248},
         {128, 220, 236, 248}, {129, 0, 0, 0}});
  return b.table;
}

constexpr auto BuildIce2() {
  Builder<130> b;
  b.Run({{0, 84, 112, 120}, {1, 72, 96, 120}, {8, 56, 80, 120}, {10, 44, 84, 112}, {11, 36, 88, 104},
         {12, 24, 80, 88}, {42, 188, 208, 236}, {48, 176, 196, 224}, {122, 84, 112, 120}, {128, 72, 100, 120},
         {129, 0, 0, 0}});
  return b.table;
}

}  // namespace palettes

inline constexpr auto _ig2p_Palette_Wild = palettes::BuildWild();
inline constexpr auto _ig2p_Palette_Earth = palettes::BuildEarth();
inline constexpr auto _ig2p_Palette_Chroma = palettes::BuildChroma();
inline constexpr auto _ig2p_Palette_RAIN4G1 = palettes::BuildRain4G1();
inline constexpr auto _ig2p_Palette_None = palettes::BuildNone();
inline constexpr auto _ig2p_Palette_Silver = palettes::BuildSilver();
inline constexpr auto _ig2p_Palette_Clouds = palettes::BuildClouds();
inline constexpr auto _ig2p_Palette_Ice2 = palettes::BuildIce2();

// The built-in palette of "Color Palette" item `index` (0 to 7); empty for any other item.
constexpr std::span<const int32_t> BuiltInPalette(int index) {
  // Items follow the ColorPalette enum, not the table names: kPrism (3) yields the RAIN4G1 table,
  // kGrayscale (4) the None table. The spans point at static tables and stay valid. A caller that
  // reads the count from slot 0 must rule out the empty span first.
  switch (index) {
    case 0: return _ig2p_Palette_Wild;
    case 1: return _ig2p_Palette_Earth;
    case 2: return _ig2p_Palette_Chroma;
    case 3: return _ig2p_Palette_RAIN4G1;
    case 4: return _ig2p_Palette_None;
    case 5: return _ig2p_Palette_Silver;
    case 6: return _ig2p_Palette_Clouds;
    case 7: return _ig2p_Palette_Ice2;
    default: return {};
  }
}

}  // namespace FractalFilterNS
