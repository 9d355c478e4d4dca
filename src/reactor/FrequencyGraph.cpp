#include "reactor/FrequencyGraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GEN2 {

namespace {
// 20 x log10(p) as 20 / ln(10) x ln(p): the natural logarithm is the cheaper one, and in
// double precision the two agree far below a float's resolution.
constexpr double kTwentyOverLn10 = 8.6858896380650365530225783783321;
}  // namespace

void SpectrumMagnitudes(const fftwf_complex* bins, int32_t n, const float bandGain[4],
                        float lowCutoffDb, float* magnitudes) {
  const int32_t h = n / 2;
  const int32_t q = h / 2;
  const int32_t s = q / 3;
  // Powers clearly below the floor give 0 without their logarithm; the margin leaves every
  // power near the floor to the exact test.
  const float floorPower = std::max(1e-9f, float(std::pow(10.0, double(lowCutoffDb) / 20.0) * 0.999));
  for (int32_t i = 0; i < n; ++i) {
    const float re = bins[i][0];
    const float im = bins[i][1];
    const float power = re * re + im * im;
    float t = 0.0f;
    if (power > floorPower) {
      const float db = float(kTwentyOverLn10 * std::log(double(power)));
      if (db > lowCutoffDb) t = 0.5f * (db - lowCutoffDb) / -lowCutoffDb;
    }
    // The boundary index of each band keeps the gain of the band below it.
    const float gain = i > h ? bandGain[3] : i > q ? bandGain[2] : i > s ? bandGain[1] : bandGain[0];
    // A zero gain on an overflowed (infinite) level is silence, not a number.
    const float level = gain * t;
    magnitudes[i] = std::isnan(level) ? 0.0f : std::min(1.0f, level);
  }
}

void LogscaleFloatArrays(const float* source, int32_t n, float* graph, int32_t entries) {
  std::fill(graph, graph + std::max(entries, 0), 0.0f);
  const int32_t bounds[5] = {0, n / 12, n / 4, n / 2, n};
  const float quarter = float(entries) * 0.25f;
  int32_t start = 0;
  for (int segment = 0; segment < 4; ++segment) {
    const int32_t a = bounds[segment];
    const int32_t b = bounds[segment + 1];
    if (a < b) {
      const float scale = quarter / float(b - a);
      // The running mean of the current entry stays in a register until the entry changes.
      int32_t current = -1;
      int32_t averaged = 0;
      float mean = 0.0f;
      for (int32_t j = a; j < b; ++j) {
        const int32_t entry = start + int32_t(float(j - a) * scale);
        if (entry >= entries || j >= n) {
          if (current >= 0) graph[current] = mean;
          return;
        }
        if (entry != current) {
          if (current >= 0) graph[current] = mean;
          current = entry;
          averaged = 0;
        }
        mean = averaged == 0 ? source[j] : (float(averaged) * mean + source[j]) / float(averaged + 1);
        ++averaged;
      }
      if (current >= 0) graph[current] = mean;
    }
    start = int32_t(float(start) + quarter);
    if (start >= entries) return;
  }
}

void SmoothOutData(float* data, int32_t count, float radius) {
  if (!(radius >= 1e-9f) || count <= 0) return;
  // Capped so that the conversion stays defined; weights of such radii are all but equal.
  const int32_t r = int32_t(std::min(std::ceil(double(radius)), double(1 << 30)));
  if (r <= 1) return;  // the only non-zero weight is the centre's
  // Graphs hold at most 1024 entries; larger data takes the heap.
  float stackCopy[1024];
  std::vector<float> heapCopy;
  float* input = stackCopy;
  if (count > 1024) {
    heapCopy.assign(data, data + count);
    input = heapCopy.data();
  } else {
    std::copy(data, data + count, stackCopy);
  }
  const float inverseR = 1.0f / float(r);
  // The neighbours at distance r weigh 0 and add nothing to either sum.
  const int32_t reach = r - 1;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t from = std::max(-reach, -k);
    const int32_t to = std::min(reach, count - 1 - k);
    float sum = 0.0f;
    float weights = 0.0f;
    for (int32_t d = from; d <= to; ++d) {
      const float w = float(r - std::abs(d)) * inverseR;
      sum += w * input[k + d];
      weights += w;
    }
    data[k] = sum / weights;
  }
}

}  // namespace GEN2
