#pragma once

// A fixed-point sine table by whole degrees and its interpolated read. Header-only and free
// of pixel types, so depth-independent code (the spot-light footprint) can use it.

#include <cmath>
#include <cstdint>

#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"

enum WaveForm : int { kWaveFormSine = 0 };

// Entry i (0..361) is sin((i mod 360) degrees) in 16.16, truncated toward zero; entries 360
// and 361 repeat 0 and 1 degree so an interpolated read never leaves the table.
struct WaveTable {
  unsigned char built = 0;
  std::int32_t entries[362] = {};
};

// Fills the table unless it is built and force is 0. The wave form does not change the
// table: it is always the sine. Not synchronised: a table shared between threads is built
// once before they read it (see platform/math/SineTable.h for the process-wide one).
inline void MakeWavetable(WaveTable* table, WaveForm /*form*/, unsigned char force) {
  if (table->built && !force) return;
  for (int i = 0; i < 362; ++i) {
    const float angle = static_cast<float>(i % 360) * kTwoPi / 360.0f;
    table->entries[i] = static_cast<std::int32_t>(std::sin(angle) * 65536.0f);
  }
  table->entries[360] = table->entries[0];
  table->built = 1;
}

// The sine of an angle in degrees, linearly interpolated between whole degrees with an
// 8-bit fraction. Angles beyond ±32000 degrees are first reduced to 0..360 so that their
// 16.16 form fits; a value that is not a number reads as 0 degrees.
inline float WaveTableSine(const WaveTable& table, float degrees) {
  if (std::fabs(degrees) > 32000.0f) {
    degrees = degrees < 0 ? 360.0f - std::fmod(-degrees, 360.0f) - 0.01f : std::fmod(degrees, 360.0f);
  }
  constexpr std::int32_t kFullTurn = 360 * 65536;
  std::int32_t p = TruncateToInt32(static_cast<double>(degrees * 65536.0f)) % kFullTurn;
  if (p < 0) p += kFullTurn;
  const int index = p >> 16;
  const int fraction = (p >> 8) & 0xFF;
  const std::int32_t value =
      (fraction * table.entries[index + 1] + (256 - fraction) * table.entries[index]) >> 8;
  return static_cast<float>(value) * (1.0f / 65536.0f);
}

inline float WaveTableCosine(const WaveTable& table, float degrees) {
  return WaveTableSine(table, degrees + 90.0f);
}
