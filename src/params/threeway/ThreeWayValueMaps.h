// How the corrector's widgets map to the record: the wheel radius is the 2.6th root of the
// amount as a fraction of 100, and the luma sliders follow a curve that puts the neutral
// luma (100) at the middle of the track and 0 and 500 at its ends. Computed in double.
#pragma once

namespace threeway {

inline constexpr double kAmountExponent = 2.6;
inline constexpr double kRadiusExponent = 0.3846154;  // 1 / 2.6
// The fine slider's full travel moves the luma slider by this much in slider coordinates.
inline constexpr double kFineTravel = 0.06;

// A double stored into a record field: limited to the float range (so the conversion stays
// defined), NaN as 0.
float ToField(double value);

// (0.01 amount)^(1/2.6); a negative amount (or NaN) counts as 0. Amounts above 100 give a
// radius above 1.
double RadiusFromAmount(double amount);
// 100 radius^2.6; a negative radius (or NaN) counts as 0.
double AmountFromRadius(double radius);

// The absolute luma (0..500 over -1..1) of a slider coordinate v = 2 position - 1.
double LumaFromSliderCoordinate(double v);
// The slider coordinate of an absolute luma, the inverse of the above.
double SliderCoordinateFromLuma(double luma);
inline double LumaFromSliderPosition(double position) { return LumaFromSliderCoordinate(2.0 * position - 1.0); }

// Absolute luma of a stored range luma: low and high store luma - 100, mid the luma itself.
double AbsoluteLuma(double stored, bool mid);
// The stored luma of an absolute luma, kept off 0: low and high -99.9, mid 0.1 below 0.1.
double StoredLuma(double absolute, bool mid);

// The absolute luma with the fine offset (-1..1) folded in.
double LumaWithFine(double absolute, double fine);
// The luma slider's position for a stored absolute luma and fine offset.
double LumaSliderPosition(double absolute, double fine);

// Blends two wheel positions (hue in degrees, radius) as points, so that a move between
// opposite hues passes through grey; the hue comes back in -180..180.
void InterpInRectangularCoordinates(float* hue, float* radius, float leftHue, float leftRadius, float rightHue,
                                    float rightRadius, float t);

}  // namespace threeway
