// A hand-drawn transfer curve: 256 values between 0 and 1 that filters read as a lookup
// table, plus a guard entry that only the built-in shapes set. Its flat form is the 257
// floats in the processor's byte order.
#pragma once

#include <cstddef>
#include <cstdint>

// The built-in shapes. Several kinds share a formula; any other kind gives 0.5 everywhere.
enum PresetCurves : int32_t {
  kCurveRising = 0,
  kCurveFalling = 1,
  kCurveOne = 2,
  kCurveZero = 3,
  kCurveFirstCycled = 4,  // the next-shape action runs through kinds 4 to 22
  kCurveLastCycled = 22,
};

inline constexpr int kGraphEntries = 256;
inline constexpr int kGraphGuard = 256;
inline constexpr size_t kGraphDataFlatSize = 1028;

struct GraphData {
  float mData[kGraphEntries + 1] = {};

  // Fills samples 0 to 256 with a built-in shape, then sets the guard to entry 255.
  void Init(int32_t kind);

  // Linear lookup at a position on the 0..255 axis; positions below 1 (and NaN) give entry 0,
  // positions from 255 on give entry 255. The guard is never read.
  float InterpolatedValue(float position) const;
  // The same on the 0..1 axis (256 times the position).
  float InterpolatedValueNorm(float position) const { return InterpolatedValue(256.0f * position); }

  // Values from outside: every entry, guard included, limited to 0..1 with NaN as 0.
  void Sanitize();

  // Older sequence data: 257 floats, taken byte-reversed when any of the first 256 lies
  // below 0 or above 1 as read (a NaN does not count); then sanitised, a NaN becoming 0.
  void ConvertOpacityArray(const float (&values)[kGraphEntries + 1]);
  // The same from a block that starts with a 4-byte word that is skipped. False, with the
  // curve untouched, when the block is shorter than the word and 257 floats.
  bool ConvertLegacyData(const void* bytes, size_t size);
};

static_assert(sizeof(GraphData) == kGraphDataFlatSize, "the flat form is the structure's bytes");

// The value a sample takes in a built-in shape (kinds outside the table give 0.5).
float PresetCurveSample(int32_t kind, int sample);
bool IsKnownPresetCurve(int32_t kind);
