#pragma once

#include <cstdint>
#include <vector>

// The colour adjustments of a composite: per-channel brightness and contrast, then levels
// and gamma. Brightness b scales by (b + 101) / (101 - b); contrast c > 0 steepens around
// the middle by 100 / (100 - c), c < 0 bends an S-curve. Settings outside -100..100 are
// limited to it, and contrast 100 is a threshold at the middle.

float CalculateBrightnessFactor(float brightness);
float CalculateContrastFactor(float contrast);
// One channel value (1.0 = full) through contrast, then brightness.
float AdjustChannel(float v, float contrast, float brightness);

// Levels on a 0..255 scale. Gamma below 0.01 (or not a number) counts as 0.01.
struct LevelsSettings {
  float inputLow = 0.0f, inputHigh = 255.0f, gamma = 1.0f, outputLow = 0.0f, outputHigh = 255.0f;
};

// The levels curve of a value (1.0 = full), unclamped: extended beyond the input range and
// mirrored below its black.
class LevelsCurve {
 public:
  static constexpr int kTableSize = 4097;  // values -0.5 .. 1.5 in steps of 1/2048

  LevelsCurve() = default;
  explicit LevelsCurve(const LevelsSettings& settings);

  // Through the table for -0.5 <= v < 1.5 (interpolated), computed directly otherwise.
  float operator()(float v) const;
  float Direct(float v) const;
  const std::vector<float>& Table() const { return mTable; }

 private:
  float mInBlack = 0.0f, mInRange = 1.0f, mOutBlack = 0.0f, mOutRange = 1.0f, mExponent = 1.0f;
  std::vector<float> mTable;
};

// The float build's levels table: kTableSize entries, entry i the curve at i / 2048 - 0.5.
void MakeLGLookupTableFloat(float inputLow, float inputHigh, float gamma, float outputLow, float outputHigh,
                            std::vector<float>& table);

// The integer builds' tables: entry j of 2^bits + 1 stands for the channel value
// j * full / 2^bits (full = 255 or 32768) and holds an output value 0..full.
// Brightness and contrast alone.
void MakeBCLookup(float brightness, float contrast, std::vector<uint32_t>& table, int bits, long full);
// Brightness and contrast, then levels (settings on 0..255 in both builds).
void MakeConcatenatedLookupTable(float brightness, float contrast, const LevelsSettings& levels,
                                 std::vector<uint32_t>& table, int bits, long full);
