// The steps that turn a band of transform outputs into the reactor's graph: magnitudes on a
// dB scale with four band gains, a four-segment logarithmic frequency axis, and smoothing.
#pragma once

#include <cstdint>

#include <fftw3.h>

namespace GEN2 {

// Magnitudes 0..1 of the transform outputs bins[0 .. n-1]: 20 x log10 of the
// power above the floor `lowCutoffDb` (negative), halved into 0..0.5 at 0 dB, times the gain
// of the bin's band (sub-bass, bass, mid-range, treble), at most 1. A magnitude that is not a
// number (a gain of 0 on an overflowed power) is 0.
void SpectrumMagnitudes(const fftwf_complex* bins, int32_t n, const float bandGain[4],
                        float lowCutoffDb, float* magnitudes);

// Spreads the n source values over the graph's entries, each of the segments [0, n/12),
// [n/12, n/4), [n/4, n/2), [n/2, n) over one quarter; values landing on one entry are averaged,
// entries that none reaches are 0.
void LogscaleFloatArrays(const float* source, int32_t n, float* graph, int32_t entries);

// Replaces every entry by the mean of its neighbours within ceil(radius), weighted by a
// triangle that falls to 0 at that distance. A radius below 1e-9 does nothing.
void SmoothOutData(float* data, int32_t count, float radius);

}  // namespace GEN2
