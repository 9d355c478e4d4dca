// The gradient parameter's value as arbitrary data: a 644-byte handle holding one
// FlatColorGradient as it lies in memory. The flat form for projects is the same bytes; a
// flattened record that is not sound (count above 31, a non-finite value in a stop in use)
// is replaced by the preset gradient, so no loop over its stops can leave the record.
#pragma once

#include <cstdint>

#include "params/curve/ArbitraryDataHandler.h"
#include "ui/gradient/FlatColorGradient.h"

class Stream;

namespace GEN2 {

inline constexpr uint64_t kGradientFlatSize = sizeof(FlatColorGradient);
inline constexpr int32_t kGradientControlVersion = 1;

class GradientData : public ArbitraryDataHandler {
 public:
  explicit GradientData(PresetGradient preset) : mPreset(preset) {}

  PresetGradient GetPreset() const { return mPreset; }
  // The value every new handle starts with: the preset, or the default record for a preset
  // outside 0..5.
  FlatColorGradient PresetValue() const;

  PF_Err CreateDefaultArb(PF_ArbitraryH* out, ArbHandles& handles) override;
  PF_Err FlatSize(PF_ArbParamsExtra& request, ArbHandles& handles) override;
  PF_Err Flatten(PF_ArbParamsExtra& request, ArbHandles& handles) override;
  PF_Err UnFlatten(PF_ArbParamsExtra& request, ArbHandles& handles) override;
  // The result starts as the right value and takes the left one's blend; the key frames stay.
  PF_Err Interpolate(double t, PF_ArbitraryH left, PF_ArbitraryH right, PF_ArbitraryH* result,
                     ArbHandles& handles) override;
  // 0 when both sample alike at every stop position of either, 3 otherwise (NaN differs).
  PF_Err Compare(PF_ArbitraryH a, PF_ArbitraryH b, int32_t* result, ArbHandles& handles) override;

  // The gradient of a value handle; false (gradient untouched) for no handle, a short one or
  // a failed lock.
  static bool LoadGradient(ArbHandles& handles, PF_ArbitraryH value, FlatColorGradient& gradient);
  static bool StoreGradient(ArbHandles& handles, PF_ArbitraryH value, const FlatColorGradient& gradient);

  // The control's stream form: version 1, then the gradient's. Writing a missing value sets
  // -36. ReadValue reads only from a stream without error and answers 0 when the whole
  // record arrived and was stored; otherwise the value is untouched and the error answered.
  static int32_t WriteValue(Stream& stream, ArbHandles& handles, PF_ArbitraryH value);
  static int32_t ReadValue(Stream& stream, ArbHandles& handles, PF_ArbitraryH value);

 protected:
  // A new default value: the control records it as its parameter's default.
  virtual void RecordDefault(PF_ArbitraryH) {}

 private:
  PF_ArbitraryH NewValue(ArbHandles& handles, const FlatColorGradient& gradient);

  PresetGradient mPreset;
};

// Exact comparison of the colours both gradients give at every stop position of either.
bool SameGradients(const FlatColorGradient& a, const FlatColorGradient& b);

}  // namespace GEN2
