// The region geometry of the chooser's frame settings: what each "Shape" writes into the
// settings key frame from the group's points and sliders. Positions are fractions of the
// layer, h horizontal and v vertical.
#pragma once

#include <cstdint>

class KeyFrame;

namespace chooser_settings {

// Items of the "Shape" popup, the region kinds of the settings.
inline constexpr int32_t kKindAll = 0;
inline constexpr int32_t kKindInsideRectangle = 1;
inline constexpr int32_t kKindOutsideOval = 4;
inline constexpr int32_t kKindDistanceToPoint = 5;
inline constexpr int32_t kKindDistanceToEdge = 6;
inline constexpr int32_t kKindClockWipe = 7;
inline constexpr int32_t kKindLinearGradient = 8;
inline constexpr int32_t kKindDistanceToLine = 9;
inline constexpr int32_t kKindEffectCenter = 10;

struct FramePoint {
  float h = 0.0f;
  float v = 0.0f;
};

// The controls' values as the geometry uses them: from and to in fractions (percent / 100),
// scale as a factor.
struct FrameInputs {
  FramePoint point1{0.5f, 0.5f};
  FramePoint point2{1.0f, 1.0f};
  float from = 0.0f;
  float to = 0.0f;
  float blend = 0.0f;
  float stretch = 0.0f;
  float scale = 1.0f;
};

// A mask path's placement: offset of "Point 1" from the layer centre, scale, rotation, feather.
void WriteMaskPathPlacement(KeyFrame& kf, const FrameInputs& in);
// The entries of a region kind, with centre standing for "Point 1" where the kind has a
// centre. Kinds without geometry write nothing.
void WriteRegionGeometry(KeyFrame& kf, int32_t kind, const FrameInputs& in, FramePoint centre);
// A box about a centre with half sizes stretched: a positive stretch widens it by 3.3 % per
// unit, a negative one makes it taller.
void WriteBox(KeyFrame& kf, FramePoint centre, float halfWidth, float halfHeight, float stretch);
// The line of the gradient and line kinds from start, at the "Stretch/Direction" angle.
void WriteLine(KeyFrame& kf, int32_t kind, const FrameInputs& in, FramePoint start);

}  // namespace chooser_settings
