/*
 * Maps widget identifiers to reads and writes of record fields. Every entry point tests the
 * identifier against groups of three consecutive numbers with RangeIn, and Fields then binds
 * references to the members of the matching range, so one body serves low, mid and high. The
 * getters bind to a copy because the references need a mutable record; the setters write straight
 * through to the caller's record. Wheel and slider values pass through the value maps, which have
 * to know whether the range is mid because mid stores its luma differently.
 */
#include "params/threeway/ThreeWayCustomValues.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "params/threeway/ThreeWayValueMaps.h"

namespace threeway {

namespace {

constexpr double kDegreesPerRadian = 360.0 / (2.0 * std::numbers::pi);
constexpr int kRanges = 3;
constexpr int kMidRange = 1;

// The range (0 low, 1 mid, 2 high) of an identifier in the group starting at `first`.
std::optional<int> RangeIn(int16_t identifier, int16_t first) {
  // With `first` 100, identifier 101 gives 1 (mid) and 103 gives nothing, as it already starts the
  // next group.
  if (identifier < first || identifier >= first + kRanges) return std::nullopt;
  return identifier - first;
}

// The fields of one range.
struct RangeFields {
  float& luma;
  float& hue;
  float& amount;
  int32_t& enableWheel;
  int32_t& enableLuma;
  float& fine;
  bool mid;
};

// Relies on the accessors' order: range 2 takes floats 6, 7 and 8, flags 4 and 5, and fine offset
// 2. The references are valid only while `data` lives.
RangeFields Fields(ThreeWayData& data, int range) {
  return RangeFields{*data.Floats(3 * range),     *data.Floats(3 * range + 1), *data.Floats(3 * range + 2),
                     *data.Flags(2 * range),      *data.Flags(2 * range + 1),  *data.Fines(range),
                     range == kMidRange};
}

// Both results mean an absolute luma of 100, since low and high store luma minus 100.
double NeutralLuma(bool mid) { return mid ? 100.0 : 0.0; }

}  // namespace

float GetCustomFloat(const ThreeWayData& data, int16_t identifier, int which, bool turned) {
  ThreeWayData copy = data;
  if (const auto range = RangeIn(identifier, kWheelLow)) {
    const RangeFields f = Fields(copy, *range);
    // Undoes the turn that SetCustomFloat adds: a stored hue of 110 degrees reads as 0 radians
    // when turned. The angle is not wrapped.
    if (which == 0) return ToField((f.hue - (turned ? kTurnedOrientationDegrees : 0.0)) / kDegreesPerRadian);
    if (which == 1) return ToField(RadiusFromAmount(f.amount));
    return 0.0f;
  }
  if (const auto range = RangeIn(identifier, kLumaSliderLow)) {
    const RangeFields f = Fields(copy, *range);
    return ToField(LumaSliderPosition(AbsoluteLuma(f.luma, f.mid), f.fine));
  }
  if (const auto range = RangeIn(identifier, kFineSliderLow))
    return ToField((1.0 + Fields(copy, *range).fine) * 0.5);
  return 0.0f;
}

bool SetCustomFloat(ThreeWayData& data, float value, int16_t identifier, int which, bool turned) {
  // Tested before any field is touched; ToField would otherwise turn an infinity into the largest
  // float and a NaN into 0.
  if (!std::isfinite(value)) return false;
  if (const auto range = RangeIn(identifier, kWheelLow)) {
    const RangeFields f = Fields(data, *range);
    if (which == 0) {
      f.hue = ToField(value * kDegreesPerRadian + (turned ? kTurnedOrientationDegrees : 0.0));
      return true;
    }
    if (which == 1) {
      f.amount = ToField(AmountFromRadius(value));
      return true;
    }
    return false;
  }
  if (const auto range = RangeIn(identifier, kLumaSliderLow)) {
    const RangeFields f = Fields(data, *range);
    // Position 0.5 is absolute luma 100, stored as 100 for mid and as 0 for low and high.
    f.luma = ToField(StoredLuma(LumaFromSliderPosition(value), f.mid));
    return true;
  }
  if (const auto range = RangeIn(identifier, kFineSliderLow)) {
    Fields(data, *range).fine = ToField(2.0 * value - 1.0);
    return true;
  }
  return false;
}

int32_t GetCustomInt(const ThreeWayData& data, int16_t identifier) {
  ThreeWayData copy = data;
  if (const auto range = RangeIn(identifier, kEnableColorLow)) return Fields(copy, *range).enableWheel;
  if (const auto range = RangeIn(identifier, kEnableLumaLow)) return Fields(copy, *range).enableLuma;
  return 0;
}

bool ApplyButton(ThreeWayData& data, int16_t identifier) {
  if (const auto range = RangeIn(identifier, kEnableColorLow)) {
    int32_t& flag = Fields(data, *range).enableWheel;
    // Any nonzero flag counts as on and goes to 0, so the result is 0 or 1 even if the record held
    // another number.
    flag = flag == 0 ? 1 : 0;
    return true;
  }
  if (const auto range = RangeIn(identifier, kEnableLumaLow)) {
    int32_t& flag = Fields(data, *range).enableLuma;
    flag = flag == 0 ? 1 : 0;
    return true;
  }
  if (const auto range = RangeIn(identifier, kResetColorLow)) {
    const RangeFields f = Fields(data, *range);
    f.hue = 0.0f;
    f.amount = 0.0f;
    f.enableWheel = 1;
    return true;
  }
  if (const auto range = RangeIn(identifier, kResetLumaLow)) {
    const RangeFields f = Fields(data, *range);
    f.luma = static_cast<float>(NeutralLuma(f.mid));
    f.enableLuma = 1;
    return true;
  }
  return false;
}

bool FoldFineIntoLuma(ThreeWayData& data, int16_t fineSlider) {
  const auto range = RangeIn(fineSlider, kFineSliderLow);
  if (!range) return false;
  const RangeFields f = Fields(data, *range);
  // The luma must be computed while the fine offset is still there. The slider position already
  // includes that offset, so clearing it afterwards leaves the luma slider where it was, apart
  // from rounding and the floor in StoredLuma.
  f.luma = ToField(StoredLuma(LumaWithFine(AbsoluteLuma(f.luma, f.mid), f.fine), f.mid));
  f.fine = 0.0f;
  return true;
}

}  // namespace threeway
