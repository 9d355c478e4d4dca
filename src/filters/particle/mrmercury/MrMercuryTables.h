// The liquid-metal renderer's tables: a sine of 512 steps a turn and a smoothed noise of 256
// entries, with their plain (masked) and high-quality (interpolated) lookups.
#pragma once

#include <array>
#include <cstdint>

namespace MrMercuryFilterNS {

// S[0] = 0, S[i] = sin(i × 0.0122718463): 512 entries make one turn.
using SineTable = std::array<float, 513>;
const SineTable& MercurySineTable();

// 256 noise entries 8192..40959, smoothed four times.
using NoiseTable = std::array<int32_t, 256>;
// From trunc(direction × 7 + 1) & 0xffff (666 when that is 0); damaged directions saturate.
NoiseTable MakeNoiseTable(float direction);
uint32_t NoiseSeedOf(float direction);

// S(φ) at an angle in 1/512 turns; C(φ) = S(φ + 128). Angles whose truncation leaves the
// 32-bit range are first reduced by a remainder of 512; not a number reads entry 0.
float SineAt(const SineTable& s, double phi, bool highQuality);
inline float CosineAt(const SineTable& s, double phi, bool highQuality) { return SineAt(s, phi + 128.0, highQuality); }
// N(ψ), reduced by 256 in the same way.
float NoiseAt(const NoiseTable& n, double psi, bool highQuality);

}  // namespace MrMercuryFilterNS
