// 16.16 fixed point of host records: read as value / 65536; written as value × 65536
// truncated toward zero, saturated at both ends of the 32-bit range, NaN as 0.
#pragma once

#include "aesdk/aesdk.h"
#include "platform/math/Saturate.h"

inline PF_Fixed FloatToFixed(double value) { return TruncateToInt32(value * 65536.0); }
inline float FixedToFloat(PF_Fixed value) { return static_cast<float>(value / 65536.0); }
