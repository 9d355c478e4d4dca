#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "gl/Color.h"

class Stream;

namespace GEN2 {

// One colour stop: 20 bytes, no padding.
struct ColorAtPosition {
  OGL_KRV6_AE::Color color;
  float position = 0.0f;
};
static_assert(sizeof(ColorAtPosition) == 20);

enum PresetGradient : int32_t {
  kPresetWhiteToBlack = 0,
  kPresetSpectrum = 1,
  kPresetWhiteCyanBlue = 2,
  kPresetBlackBlueWhite = 3,
  kPresetRedYellowBrown = 4,
  kPresetGreenBrown = 5,
};

// The gradient parameter's value: a plain 644-byte record that the host stores, copies and
// flattens as it lies in memory (native byte order). Stops 0..count-1 are in use, ordered by
// position; slot 31 is scratch for an insertion into a full gradient. A count of 0 or below
// means empty. Every loop bounds itself by 31 stops whatever count holds, so a damaged
// record can give wrong colours but never a read or write outside the record.
struct FlatColorGradient {
  static constexpr int32_t kMaxStops = 31;
  static constexpr int32_t kSlots = 32;
  static constexpr int32_t kStreamVersion = 1;

  int32_t count = 1;
  ColorAtPosition stops[kSlots];

  // One white stop at 0; every slot white.
  FlatColorGradient();

  // The stops a loop may visit: count limited to 31 (0 or below: empty).
  int32_t InUse() const { return count < kMaxStops ? count : kMaxStops; }
  // What a stored record must hold to be taken as it is: count at most 31 and finite values
  // in every stop in use. A negative count is harmless and passes.
  bool IsSound() const;

  void Init(PresetGradient preset);
  void AddColorAtPosition(const OGL_KRV6_AE::Color& color, float position, bool replaceEqual);
  int MoveColorToPosition(int index, float position);
  void RemoveColor(int index);
  OGL_KRV6_AE::Color GetColorAtPosition(float x) const;
  void Invert();
  void Contrast(float amount);
  void Brighten(float amount);
  // Turns `other` into the blend of this gradient (1 - t) and `other` (t), with other's alpha.
  void InterpolateTo(FlatColorGradient& other, float t) const;

  // Version 1, count, then position, red, green, blue and alpha per stop, through the
  // stream's converter.
  void Write(Stream& stream) const;
  // Applies the record only when all of it arrived and it is sound; otherwise the value stays
  // as it was and the stream's error word holds the failure (-36 for a record not ours).
  void Read(Stream& stream);
};

static_assert(sizeof(FlatColorGradient) == 644);
static_assert(offsetof(FlatColorGradient, stops) == 4);
static_assert(std::is_trivially_copyable_v<FlatColorGradient>);
static_assert(std::is_standard_layout_v<FlatColorGradient>);

}  // namespace GEN2
