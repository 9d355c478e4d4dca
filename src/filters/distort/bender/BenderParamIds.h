// The identifiers of "KRV Bender"'s own parameters, shared by the filter, its renderer and
// their tests.
#pragma once

#include <cstdint>

namespace BenderFilterNS {

inline constexpr int32_t kFilterID = 204;

inline constexpr uint32_t kPointAID = 0x890001;  // Y under the next identifier
inline constexpr uint32_t kPointAYID = 0x890002;
inline constexpr uint32_t kPointBID = 0x890003;
inline constexpr uint32_t kPointBYID = 0x890004;
inline constexpr uint32_t kBendID = 0x890005;
inline constexpr uint32_t kBendStyleID = 0x890006;
inline constexpr uint32_t kAbsoluteValueID = 0x890007;

// "Bend Style" items, numbered from 0.
enum BendStyle : int32_t {
  kStyleBend,
  kStyleCurvy,
  kStyleTriangle,
  kStyleSmoothShift,
  kStyleSharpShift,
  kStylePointed,
  kStyleCupped,
  kStyleSinuous,
  kStyleZigZag,
  kStyleOscillator,
  kStyleCount
};

inline constexpr const char* kBendStyleItems =
    "Bend|Curvy|Triangle|Smooth Shift|Sharp Shift|Pointed|Cupped|Sinuous|Zig Zag|Oscillator";

}  // namespace BenderFilterNS
