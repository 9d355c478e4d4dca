// The water surface's slope for a run of pixels of one row, eight at a time with AVX2. Chosen
// only after CpuHasAvx2(); the sines agree with sinf within a few units in the last place.
#pragma once

namespace WaterWavesFilterNS {

// The wave set as the slope sums read it: per wave the wave vector, the phase and -A times
// each wave-vector component.
struct WaveSlopeTerms {
  int count;
  const float* kx;
  const float* ky;
  const float* phase;
  const float* slopeX;
  const float* slopeY;
};

// dx[i], dy[i] at (xs[i], ys) for i below `count`, a multiple of 8. Each wave's argument is
// formed as the plain loop forms it, (xs kx + ys ky) - phase; only the sine differs. The
// separate kernel needs AVX2 alone; the fused one, FMA as well (CpuHasAvx2Fma()), fuses the
// sine's reduction and polynomial and the sums.
void SeparateRowSlopes(const WaveSlopeTerms& waves, const float* xs, float ys, int count, float* dx, float* dy);
void FusedRowSlopes(const WaveSlopeTerms& waves, const float* xs, float ys, int count, float* dx, float* dy);

}  // namespace WaterWavesFilterNS
