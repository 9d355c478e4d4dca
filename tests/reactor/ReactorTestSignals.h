// Formats and synthetic signals shared by the reactor tests.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "reactor/AudioReactor.h"

namespace reactor_test {

// The analysis defaults: 44100 Hz, a 2048-point transform, bins 1 to 91 (20-2000 Hz),
// 32 graph entries, smoothing radius 1.6, all band gains 100 %, floor -50 dB, 60 frames/s.
inline GEN2::AudioReactor::AudioDataFormat DefaultFormat() {
  GEN2::AudioReactor::AudioDataFormat format;
  format.numChannels = 1;
  format.fftSize = 2048;
  format.binWidth = 44100.0f / 2048.0f;
  format.lowBin = 1;
  format.highBin = 91;
  format.graphSize = 32;
  format.smoothRadius = 1.6f;
  format.lowCutoffDb = -50.0f;
  format.framesPerSecond = 60.0f;
  return format;
}

// amplitude x cos(2 pi bin n / period) for n in [0, count).
inline std::vector<float> Tone(int count, double bin, int period, double amplitude) {
  std::vector<float> samples(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n)
    samples[static_cast<size_t>(n)] =
        static_cast<float>(amplitude * std::cos(2.0 * std::numbers::pi * bin * n / period));
  return samples;
}

}  // namespace reactor_test
