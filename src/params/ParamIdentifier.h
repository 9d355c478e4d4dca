#pragma once

#include <cstdint>

// A parameter identifier: group number in bits 16 to 31, index in bits 0 to 15. Bits 12 to 15
// carry an instance number when one description serves a numbered family (base + instance
// × 4096); the description is stored once under the base, so look-ups clear those bits.
inline constexpr uint32_t kParamInstanceMask = 0xFFFF0FFFu;

constexpr uint32_t MaskParamInstance(uint32_t id) { return id & kParamInstanceMask; }
constexpr uint32_t ParamGroup(uint32_t id) { return id >> 16; }
