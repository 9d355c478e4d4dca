// The corrector's widgets read and write the record through custom-value identifiers, one
// per widget and range (low / mid / high):
//   97..99 wheel (which 0: angle in radians, 1: radius), 100..102 luma slider,
//   103..105 fine-luma slider, 109..111 enable colour, 112..114 reset colour,
//   115..117 enable luma, 118..120 reset luma.
// Under the 11-o'clock orientation the wheel is shown turned, and hues are stored 110 degrees
// above the angle on screen.
#pragma once

#include <cstdint>

#include "params/threeway/ThreeWayData.h"

namespace threeway {

inline constexpr int16_t kWheelLow = 97;
inline constexpr int16_t kLumaSliderLow = 100;
inline constexpr int16_t kFineSliderLow = 103;
inline constexpr int16_t kLabelLow = 106;
inline constexpr int16_t kEnableColorLow = 109;
inline constexpr int16_t kResetColorLow = 112;
inline constexpr int16_t kEnableLumaLow = 115;
inline constexpr int16_t kResetLumaLow = 118;
inline constexpr int16_t kOrientationButton = 121;
inline constexpr int16_t kUIScaleValue = 122;
inline constexpr double kTurnedOrientationDegrees = 110.0;

// The widget's value; 0 for identifiers that address no field of the record.
float GetCustomFloat(const ThreeWayData& data, int16_t identifier, int which, bool turned);
// Writes the field behind the widget; false (record untouched) for other identifiers and for
// a value that is not finite.
bool SetCustomFloat(ThreeWayData& data, float value, int16_t identifier, int which, bool turned);
// The enable flags behind the checkboxes; 0 for other identifiers.
int32_t GetCustomInt(const ThreeWayData& data, int16_t identifier);
// The checkboxes and reset buttons: false for other identifiers. Reset luma leaves the fine
// offset as it is.
bool ApplyButton(ThreeWayData& data, int16_t identifier);
// Releasing a fine slider keeps its adjustment in the range's luma and returns it to the
// centre; false for other identifiers.
bool FoldFineIntoLuma(ThreeWayData& data, int16_t fineSlider);

}  // namespace threeway
