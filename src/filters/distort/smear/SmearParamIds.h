// The identifiers of "KRV Smear"'s own parameters, shared by the filter, its renderer and
// their tests.
#pragma once

#include <cstdint>

namespace SmearFilterNS {

inline constexpr int32_t kFilterID = 235;

inline constexpr uint32_t kSmearFromID = 0x8E0013;  // Y under the next identifier
inline constexpr uint32_t kSmearToID = 0x8E0015;    // Y under the next identifier
inline constexpr uint32_t kCompletionID = 0x8E0017;
inline constexpr uint32_t kRadiusID = 0x8E0018;

}  // namespace SmearFilterNS
