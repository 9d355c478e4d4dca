/*
 * Fills a curve from a formula sampled in steps of 1/256, or from an older block of floats whose
 * byte order is judged from the values themselves. Block data is limited to 0..1 at the end of the
 * conversion; the lookup makes no such check and blends two neighbouring entries as they stand.
 */
#include "params/curve/GraphData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kPiOver256 = 0.0122718463;

float Smooth(float u) {
  if (u <= 0.0f) return 0.0f;
  if (u >= 1.0f) return 1.0f;
  return u * u * (3.0f - 2.0f * u);
}

// Counts half waves: sample 256 gives an angle of periods times pi, so 4 makes two full waves that
// start and end at 0.
float Cosine(int periods, int sample) {
  return static_cast<float>(0.5 - 0.5 * std::cos(static_cast<double>(periods) * sample * kPiOver256));
}

float Reversed(float value) { return std::bit_cast<float>(__builtin_bswap32(std::bit_cast<uint32_t>(value))); }

// Only a value below 0 or above 1 tells the other byte order; a NaN does not.
bool OutsideUnitRange(float value) { return value < 0.0f || value > 1.0f; }

}  // namespace

bool IsKnownPresetCurve(int32_t kind) { return kind >= 0 && kind <= 22; }

float PresetCurveSample(int32_t kind, int sample) {
  const float x = static_cast<float>(sample) / 256.0f;
  const float t = static_cast<float>(sample) / 128.0f;
  const float tri = t <= 1.0f ? t : 2.0f - t;
  switch (kind) {
    case 0: return x;
    case 1:
    case 18: return 1.0f - x;
    case 2:
    case 22: return 1.0f;
    case 3: return 0.0f;
    case 4:
    case 14: return tri;
    case 5: return std::fabs(1.0f - t);
    case 6:
    case 15: return Smooth(tri);
    case 7: return 1.0f - Smooth(tri);
    case 8: return std::min(t, 1.0f);
    case 9: return Smooth(x);
    case 10: return Cosine(4, sample);
    case 11: return Cosine(6, sample);
    case 12: return Cosine(8, sample);
    case 13: return Cosine(10, sample);
    case 16: {
      const float d = t - 1.0f;
      return 1.0f - d * d * d * d;
    }
    case 17: {
      // Falls from 1 to -1 over the first half and climbs back over the second. Sample 32 gives u
      // = 0.5 and a value of 0.875; samples 64 to 192 give a flat 1.
      const float u = sample <= 128 ? 1.0f - static_cast<float>(sample) / 64.0f : static_cast<float>(sample) / 64.0f - 3.0f;
      return u < 0.0f ? 1.0f : 1.0f - u * u * u;
    }
    case 19: return std::min(2.0f - t, 1.0f);
    case 20: return Smooth(1.0f - x);
    case 21: {
      const float d = t - 1.0f;
      return t < 1.0f ? 1.0f : 1.0f - d * d;
    }
    default: return 0.5f;
  }
}

void GraphData::Init(int32_t kind) {
  if (!IsKnownPresetCurve(kind)) std::printf("Invalid Graph Init %d\n", static_cast<int>(kind));
  for (int i = 0; i <= kGraphGuard; ++i) mData[i] = PresetCurveSample(kind, i);
  // Replaces the sample taken at 256: the rising shape would hold 1.0 there and gets 255/256.
  mData[kGraphGuard] = mData[kGraphEntries - 1];
}

float GraphData::InterpolatedValue(float position) const {
  if (!(position >= 1.0f)) return mData[0];  // below 1, negative or NaN
  if (position >= 255.0f) return mData[kGraphEntries - 1];
  // The position is now at least 1 and below 255, so i + 1 stays within 255; 1.5 gives the mean of
  // entries 1 and 2.
  const int i = static_cast<int>(position);
  const float f = position - static_cast<float>(i);
  return mData[i] + f * (mData[i + 1] - mData[i]);
}

void GraphData::Sanitize() {
  for (float& value : mData) value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void GraphData::ConvertOpacityArray(const float (&values)[kGraphEntries + 1]) {
  // Needs the values as read, before clamping hides those out of range; one hit swaps the whole
  // table, guard included.
  const bool reversed = std::any_of(values, values + kGraphEntries, OutsideUnitRange);
  for (int i = 0; i <= kGraphGuard; ++i) mData[i] = reversed ? Reversed(values[i]) : values[i];
  Sanitize();
}

bool GraphData::ConvertLegacyData(const void* bytes, size_t size) {
  constexpr size_t kSkippedWord = 4;
  if (bytes == nullptr || size < kSkippedWord + kGraphDataFlatSize) return false;
  float values[kGraphEntries + 1];
  // memcpy works at any alignment of the block; bytes beyond the first 1032 are ignored.
  std::memcpy(values, static_cast<const uint8_t*>(bytes) + kSkippedWord, sizeof values);
  ConvertOpacityArray(values);
  return true;
}
