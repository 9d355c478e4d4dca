// The sphere's noise environment worked out on lattice coordinates: a cube of 10000 lattice
// units around the point, halved 13 times toward it; every new corner is the mean of the old
// corners it lies between (two on an edge, four on a face, eight at the centre) moved by the
// corner's hash times the new half size / 10000. The result is the mean of the last cube's
// corners. Doubles throughout; the hash in 64 bits kept to its low 32.
#pragma once

#include <cmath>
#include <cstdint>

namespace spheretest {

inline double ReferenceHash(int64_t x, int64_t y, int64_t z) {
  const uint64_t mask = 0xFFFFFFFFull;
  uint64_t n = (17 * uint64_t(x) + 23 * uint64_t(y) + 29 * uint64_t(z)) & mask;
  n = (n ^ (n << 13)) & mask;
  const uint64_t m = ((n * ((n * n * 15731 + 789221) & mask) + 1376312589) & mask) & 0x7FFFFFFF;
  return 1.0 - double(m) / 1073741824.0;
}

inline double ReferenceNoise(float px, float py, float pz) {
  const float p[3] = {px, py, pz};
  int64_t origin[3], target[3];
  for (int k = 0; k < 3; ++k) {
    origin[k] = int64_t(std::floor(p[k]) * 10000.0f);
    target[k] = int64_t(10000.0f * p[k]);
  }
  // Corner j of the cube lies at origin + extent * (bit k of j) on axis k.
  double value[8];
  for (int j = 0; j < 8; ++j)
    value[j] = ReferenceHash(origin[0] + 10000 * (j & 1), origin[1] + 10000 * ((j >> 1) & 1), origin[2] + 10000 * ((j >> 2) & 1));
  int64_t extent = 10000;
  for (int level = 0; level < 13; ++level) {
    // The halves are whole lattice units: an odd extent loses its last unit.
    const int64_t half = extent / 2;
    int step[3];
    for (int k = 0; k < 3; ++k) step[k] = origin[k] + half < target[k] ? 1 : 0;
    double made[8];
    for (int i = 0; i < 8; ++i) {
      int rel[3];  // the new corner in halves from the old origin: 0, 1 (midway) or 2
      int midway = 0;
      for (int k = 0; k < 3; ++k) {
        rel[k] = step[k] + ((i >> k) & 1);
        midway += rel[k] == 1 ? 1 : 0;
      }
      double sum = 0.0;
      int count = 0;
      for (int j = 0; j < 8; ++j) {
        bool between = true;
        for (int k = 0; k < 3; ++k) between = between && (rel[k] == 1 || rel[k] == 2 * ((j >> k) & 1));
        if (!between) continue;
        sum += value[j];
        ++count;
      }
      const double mean = sum / count;
      made[i] = midway == 0 ? mean
                            : mean + ReferenceHash(origin[0] + half * rel[0], origin[1] + half * rel[1],
                                                   origin[2] + half * rel[2]) * double(half) * 0.0001;
    }
    for (int j = 0; j < 8; ++j) value[j] = made[j];
    for (int k = 0; k < 3; ++k) origin[k] += half * step[k];
    extent = half;
  }
  double sum = 0.0;
  for (double v : value) sum += v;
  return sum / 8.0;
}

}  // namespace spheretest
