/*
 * Turns brightness, contrast and levels settings into curves, evaluated per value or baked into
 * tables. The two integer table builders share one brightness-contrast curve: one rounds it
 * straight into entries, the other passes the unrounded curve through the levels first, so that
 * rounding comes once, at the end. The float side leaves its results unlimited and keeps the
 * levels as a table, with a direct computation for values outside it.
 */
#include "pixelops/rgbmix/ColourAdjust.h"

#include <algorithm>
#include <cmath>

#include "platform/math/FastPow.h"

namespace {

// Not-a-number is tested first because clamp would pass it through; it counts as the neutral 0.
float Limited(float setting) { return std::isnan(setting) ? 0.0f : std::clamp(setting, -100.0f, 100.0f); }

// 1 / gamma with gamma no smaller than 0.01.
float LevelsExponent(float gamma) { return 1.0f / (gamma >= 0.01f ? gamma : 0.01f); }

// Integer table values: at or below 0 gives 0, at or above full gives full, else truncated.
uint32_t ToEntry(double v, long full) {
  // The negated test also sends not-a-number to 0, which must not reach the integer cast.
  if (!(v > 0.0)) return 0;
  if (v >= double(full)) return uint32_t(full);
  return uint32_t(v);
}

// The brightness-contrast curve over n + 1 entries on 0..full, as floats. rounded adds the
// half that the plain table rounds with.
void BrightnessContrastCurve(float brightness, float contrast, int bits, long full, bool rounded,
                             std::vector<double>& out) {
  brightness = Limited(brightness);
  contrast = Limited(contrast);
  const int n = 1 << bits, half = n / 2;
  const float step = float(full) / float(n);
  const float gain = CalculateBrightnessFactor(brightness);
  const float mid = float((full + 1) / 2);
  const float add = rounded ? 0.5f : 0.0f;
  out.assign(size_t(n) + 1, 0.0);
  auto limit = [full](double v) { return std::clamp(v, 0.0, double(full)); };
  if (contrast < 0.0f) {
    // An S-curve around the middle.
    const double c = double(contrast) / 100.0, q = -0.5 * c * c;
    // At contrast -100, c is -1 and q is -0.5, so t = 0.75 gives 0.75 - 0.0625 - 0.125 = 0.5625,
    // pulled toward the middle.
    for (int i = 0; i <= n; ++i) {
      const double t = double(i) / double(n), u = t - 0.5;
      const double v = t > 0.5 ? t + c * u * u + q * u : t - c * u * u + q * u;
      double w = double(float(v)) * double(gain) * double(full);
      if (rounded) w = w > 0 ? std::trunc(w + 0.5) : std::trunc(w - 0.5);
      out[size_t(i)] = limit(w);
    }
    return;
  }
  // Taken before the contrast factor, whose divisor is zero at 100. The middle entry is written
  // twice and ends at full; brightness plays no part.
  if (contrast == 100.0f) {
    for (int i = 0; i <= half; ++i) {
      out[size_t(i)] = 0.0;
      out[size_t(n - i)] = double(full);
    }
    return;
  }
  const float k = CalculateContrastFactor(contrast);
  // Filled from both ends inward. With full 255, contrast 50 and brightness 0, mid is 128 and k is
  // 2, so entry 0 comes to -128 and entry n to 382 before rounding and limiting.
  for (int i = 0; i <= half; ++i) {
    const float x = float(i) * step;
    // The upper entry is written second, so it wins at the middle.
    out[size_t(i)] = double((mid - (mid - x) * k) * gain + add);
    out[size_t(n - i)] = double(((mid - 1.0f - x) * k + mid) * gain + add);
  }
  // The rounded curve may leave the range here because ToEntry limits it later; the unrounded one
  // is limited before the levels compare it.
  if (!rounded)
    for (double& v : out) v = limit(v);
}

}  // namespace

// Limiting the setting keeps the divisor at 1 or more: -100 gives 1/201, 0 gives 1 and 100 gives
// 201.
float CalculateBrightnessFactor(float brightness) {
  const float b = Limited(brightness);
  return (b + 101.0f) / (101.0f - b);
}

// Contrast 50 gives 2. At 100 the divisor is zero, so the callers in this file branch off that
// setting beforehand.
float CalculateContrastFactor(float contrast) {
  const float c = Limited(contrast);
  return c > 0.0f ? 100.0f / (100.0f - c) : (c + 100.0f) / 100.0f;
}

// The result is not clamped: v = 1 at contrast 50 and brightness 0 gives 0.5 + 2 * 0.5 = 1.5.
// Contrast 100 returns before the gain is applied.
float AdjustChannel(float v, float contrast, float brightness) {
  const float c = Limited(contrast);
  const float gain = CalculateBrightnessFactor(brightness);
  if (c >= 100.0f) return v < 0.5f ? 0.0f : 1.0f;
  if (c >= 0.0f) return (0.5f - CalculateContrastFactor(c) * (0.5f - v)) * gain;
  const double r = double(c) / 100.0, d = double(v) - 0.5;
  const double bent = (v > 0.5f ? double(v) + r * d * d : double(v) - r * d * d) - (r * r / 2.0) * d;
  return float(bent) * gain;
}

LevelsCurve::LevelsCurve(const LevelsSettings& s)
    : mInBlack(s.inputLow / 255.0f),
      mOutBlack(s.outputLow / 255.0f),
      mOutRange((s.outputHigh - s.outputLow) / 255.0f),
      mExponent(LevelsExponent(s.gamma)) {
  const float span = (s.inputHigh - s.inputLow) / 255.0f;
  // Equal input ends would divide by zero, so 0.01 takes their place; a reversed pair counts by
  // its size.
  mInRange = span == 0.0f ? 0.01f : std::fabs(span);
  mTable.resize(kTableSize);
  for (int i = 0; i < kTableSize; ++i) {
    const double q = (double(i) / 2048.0 - 0.5 - mInBlack) / mInRange;
    if (mOutRange == 0.0f) {
      mTable[size_t(i)] = mOutBlack;
    } else {
      // The power is taken of the magnitude and the sign put back below, because a negative base
      // with a fractional exponent gives not-a-number. With exponent 0.5, q = -0.25 lands half the
      // output range below mOutBlack.
      const double p = std::pow(std::fabs(q), double(mExponent)) * mOutRange;
      mTable[size_t(i)] = float(q > 0 ? mOutBlack + p : mOutBlack - p);
    }
  }
}

// A value of 0 falls on entry 1024 and 1.0 on entry 3072. Not-a-number fails the range test and
// goes to Direct, as does a default-built curve, which has no table.
float LevelsCurve::operator()(float v) const {
  // Half-open: 1.5 itself would read one past the table's last entry.
  if (!(v >= -0.5f && v < 1.5f) || mTable.empty()) return Direct(v);
  const float p = (v + 0.5f) * 2048.0f;
  // The cap keeps entry i + 1, read below, inside the table.
  const int i = std::min(int(p), kTableSize - 2);
  const float f = p - float(i);
  return (1.0f - f) * mTable[size_t(i)] + f * mTable[size_t(i) + 1];
}

float LevelsCurve::Direct(float v) const {
  if (mOutRange == 0.0f) return mOutBlack;
  const float q = (v - mInBlack) / mInRange;
  if (q > 0.0f) return mOutBlack + FastPow(q, mExponent) * mOutRange;
  return mOutBlack - FastPow(std::fabs(q), mExponent) * mOutRange;
}

void MakeLGLookupTableFloat(float inputLow, float inputHigh, float gamma, float outputLow, float outputHigh,
                            std::vector<float>& table) {
  table = LevelsCurve(LevelsSettings{inputLow, inputHigh, gamma, outputLow, outputHigh}).Table();
}

void MakeBCLookup(float brightness, float contrast, std::vector<uint32_t>& table, int bits, long full) {
  std::vector<double> curve;
  BrightnessContrastCurve(brightness, contrast, bits, full, true, curve);
  table.resize(curve.size());
  for (size_t i = 0; i < curve.size(); ++i) table[i] = ToEntry(curve[i], full);
}

void MakeConcatenatedLookupTable(float brightness, float contrast, const LevelsSettings& levels,
                                 std::vector<uint32_t>& table, int bits, long full) {
  std::vector<double> curve;
  BrightnessContrastCurve(brightness, contrast, bits, full, false, curve);
  // The levels settings are on 0..255; the 16-bit build scales them to its own range.
  const float scale = float(double(full) / 255.0);
  const float inBlack = levels.inputLow * scale, inWhite = levels.inputHigh * scale;
  const float outBlack = levels.outputLow * scale, outWhite = levels.outputHigh * scale;
  const float exponent = LevelsExponent(levels.gamma);
  table.resize(curve.size());
  for (size_t j = 0; j < curve.size(); ++j) {
    const float v = float(curve[j]);
    // Black is tested first, so when inBlack is at or above inWhite one of the first two branches
    // takes the value and the division never meets a zero or reversed range.
    if (v <= inBlack) {
      table[j] = ToEntry(std::trunc(outBlack), full);
    } else if (v >= inWhite) {
      table[j] = ToEntry(std::trunc(outWhite), full);
    } else {
      const float p = powf((v - inBlack) / (inWhite - inBlack), exponent);
      // Gamma 1, input 0..255 and output 16..235 turn 127.5 into 0.5 * 219 + 16 + 0.5 = 126.
      table[j] = ToEntry(double(p * (outWhite - outBlack) + outBlack + 0.5f), full);
    }
  }
}
