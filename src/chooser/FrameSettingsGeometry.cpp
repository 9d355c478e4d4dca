/*
 * Converts the points and sliders of the frame settings into region entries of a key frame.
 * WriteRegionGeometry() picks the entries by kind, passing box shapes to WriteBox() and line
 * shapes to WriteLine(), while a mask path has its own writer. The same point entries carry
 * different things by kind: box corners, line ends, or a path's offset, scale and rotation.
 */
#include "chooser/FrameSettingsGeometry.h"

#include <cmath>

#include "chooser/RegionParms.h"
#include "params/KeyFrame.h"
#include "platform/math/MathConstants.h"

namespace chooser_settings {

namespace {

void Put(KeyFrame& kf, uint32_t id, float v) { kf.SetParamValue(id, ParameterValue::FromFloat(v)); }

// The gradient's length never reaches 0, the line's is long enough to leave any frame.
float LineLength(int32_t kind, float to) {
  if (kind == kKindDistanceToLine) return 100.0f;
  return to >= 0.001f ? to : 0.001f;
}

}  // namespace

void WriteMaskPathPlacement(KeyFrame& kf, const FrameInputs& in) {
  // The offset is measured from the layer's middle, so a point at 0.5 writes 0.
  Put(kf, kRegionPoint1XEntry, in.point1.h - 0.5f);
  Put(kf, kRegionPoint1YEntry, in.point1.v - 0.5f);
  Put(kf, kRegionPoint2XEntry, in.scale);
  Put(kf, kRegionPoint2YEntry, in.stretch);
  Put(kf, kRegionFeatherEntry, in.blend);
  kf.SetParamValue(kRegionKindEntry, ParameterValue::FromInt(kKindAll));
}

void WriteBox(KeyFrame& kf, FramePoint centre, float halfWidth, float halfHeight, float stretch) {
  // The factor is at least 1 on both branches, so neither division meets a zero. Stretch 10 turns
  // a half width of 0.3 into 0.3 x 1.33 = 0.399; stretch -10 does the same to the half height.
  if (stretch > 0) {
    halfWidth /= 1.0f / (stretch * 0.033f + 1.0f);
  } else {
    halfHeight /= 1.0f / (stretch * -0.033f + 1.0f);
  }
  Put(kf, kRegionPoint1XEntry, centre.h - halfWidth);
  Put(kf, kRegionPoint1YEntry, centre.v - halfHeight);
  Put(kf, kRegionPoint2XEntry, centre.h + halfWidth);
  Put(kf, kRegionPoint2YEntry, centre.v + halfHeight);
}

void WriteLine(KeyFrame& kf, int32_t kind, const FrameInputs& in, FramePoint start) {
  const float length = LineLength(kind, in.to);
  // Here stretch is an angle in degrees: 0 puts the second point at start.h + length, 90 at
  // start.v + length.
  const float angle = in.stretch * kPi180;
  Put(kf, kRegionPoint1XEntry, start.h);
  Put(kf, kRegionPoint1YEntry, start.v);
  Put(kf, kRegionPoint2XEntry, std::cos(angle) * length + start.h);
  Put(kf, kRegionPoint2YEntry, start.v + std::sin(angle) * length);
}

void WriteRegionGeometry(KeyFrame& kf, int32_t kind, const FrameInputs& in, FramePoint centre) {
  switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4: {
      // Points at 0.2 and 0.8 with scale 0.5 give the middle 0.5 and a half size of 0.15, so the
      // box runs from 0.35 to 0.65. If point 2 lies before point 1, the half size is negative and
      // the entries keep that order.
      const FramePoint mid{(in.point1.h + in.point2.h) * 0.5f, (in.point1.v + in.point2.v) * 0.5f};
      WriteBox(kf, mid, in.scale * (in.point2.h - mid.h), in.scale * (in.point2.v - mid.v), in.stretch);
      Put(kf, kRegionFeatherEntry, in.blend);
      break;
    }
    case kKindDistanceToPoint:
      Put(kf, kRegionCenterXEntry, centre.h);
      Put(kf, kRegionCenterYEntry, centre.v);
      Put(kf, kRegionLowEntry, in.from * in.scale);
      Put(kf, kRegionHighEntry, in.to * in.scale);
      Put(kf, kRegionSoftnessEntry, in.blend / 100.0f);
      Put(kf, kRegionStretchEntry, in.stretch);
      break;
    case kKindDistanceToEdge:
      Put(kf, kRegionLowEntry, in.from);
      Put(kf, kRegionHighEntry, in.to);
      Put(kf, kRegionSoftnessEntry, in.blend / 100.0f);
      break;
    case kKindClockWipe:
      Put(kf, kRegionCenterXEntry, centre.h);
      Put(kf, kRegionCenterYEntry, centre.v);
      // Fractions become degrees: 0.25 is 90.
      Put(kf, kRegionStartAngleEntry, 360.0f * in.from);
      Put(kf, kRegionEndAngleEntry, 360.0f * in.to);
      break;
    case kKindLinearGradient:
    case kKindDistanceToLine:
      WriteLine(kf, kind, in, centre);
      Put(kf, kRegionSoftnessEntry, in.blend / 100.0f);
      // The gradient has no range entries, since its "to" already went into the line's length.
      if (kind == kKindDistanceToLine) {
        Put(kf, kRegionLowEntry, in.from * in.scale);
        Put(kf, kRegionHighEntry, in.to * in.scale);
      }
      break;
    default: break;
  }
}

}  // namespace chooser_settings
