// The lighting's angles for a run of pixels, eight at a time with AVX2. Chosen only after
// CpuHasAvx2(); the arctangents agree with atanf and atan2f within a few units in the last place.
#pragma once

namespace WaterWavesFilterNS {

// For i below `count`, a multiple of 8: tilt[i] = 2 atan(sqrt(0.003 dx^2 + 0.003 dy^2)), the
// surface's tilt, and azimuth[i] = atan2(-dy, dx), with atan2f's signs at the zeros.
void WideRunAngles(const float* dx, const float* dy, int count, float* tilt, float* azimuth);

}  // namespace WaterWavesFilterNS
