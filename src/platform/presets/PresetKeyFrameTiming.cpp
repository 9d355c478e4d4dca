/*
 * Rescales key frame times to fractions, places such fractions on a layer's time line, and
 * prepares key frame interpolation and values. NormaliseKeyFrameTimes works on the whole preset
 * with one common range, so the controls keep their timing relative to each other. The other
 * functions each handle a single key frame or time and hold no state.
 */
#include "platform/presets/PresetKeyFrameTiming.h"

#include <cmath>
#include <limits>

#include "platform/presets/PresetConvert.h"

namespace krv::presets {

// Times 2, 3 and 6 give a span of 4, kept in mDurationFactor, and become 0, 0.25 and 1.
void NormaliseKeyFrameTimes(PresetRecordSet& preset) {
  // Start from the first key frame, not from fixed bounds: key frames all after the layer's
  // end (times above 1) would otherwise keep an earliest of 1.
  double earliest = std::numeric_limits<double>::infinity();
  double latest = -std::numeric_limits<double>::infinity();
  for (const ControlData& record : preset.Records())
    for (const KeyFrameData& key : record.keyFrames) {
      if (!std::isfinite(key.time)) continue;
      earliest = std::min(earliest, key.time);
      latest = std::max(latest, key.time);
    }
  // True only when no finite time was found; the preset then stays as it was.
  if (earliest > latest) return;
  const double span = std::fabs(latest - earliest);
  preset.mDurationFactor = span;
  // With a span of 0, as for a single key frame, the times become 0, which avoids dividing by
  // zero. Non-finite times become 0 too.
  for (ControlData& record : preset.Records())
    for (KeyFrameData& key : record.keyFrames)
      key.time = span > 0.0 && std::isfinite(key.time) ? static_cast<float>((key.time - earliest) / span) : 0.0;
}

int32_t KeyFrameHostTime(double fraction, double duration, const PresetImportOptions& options,
                         const KeyFramePlacement& layer) {
  if (!std::isfinite(fraction)) fraction = 0.0;
  if (!(duration >= 0.0) || !std::isfinite(duration)) duration = 0.0;
  const double visibleEnd = static_cast<double>(layer.visibleStart) + static_cast<double>(layer.visibleLength);
  double time;
  if (options.stretch) {
    double start = static_cast<double>(layer.visibleStart);
    // A current time beyond the visible end would leave no room to stretch into, so the visible
    // start is used instead.
    if (options.atCurrentFrame && static_cast<double>(layer.currentTime) <= visibleEnd)
      start = static_cast<double>(layer.currentTime);
    // One frame step is held back so that fraction 1 lands before the visible end. With start 0,
    // end 100 and step 1 the run is 99: fraction 0.5 gives 50 and fraction 1 gives 99.
    const double run = std::fabs(visibleEnd - start - static_cast<double>(layer.frameStep));
    time = start + std::trunc(run * fraction + 0.5);
  } else {
    // Keeps the stored duration: fraction 0.5 of duration 4 at time scale 30 is an offset of 60.
    // Adding 0.5 before truncating rounds to the nearest unit.
    const double offset = std::trunc(fraction * duration * static_cast<double>(layer.timeScale) + 0.5);
    time = offset + static_cast<double>(options.atCurrentFrame ? layer.currentTime : layer.visibleStart);
  }
  return SaturateToInt32(time);
}

// Replaces spline sides by Bezier ones. With both sides spline, the flags request automatic
// continuous handles; with only one, that side gets explicit handles and the other is untouched.
void ApplySplineDefaults(KeyFrameData& key) {
  constexpr double kDefaultInfluence = 0.166666667;
  const bool in = key.in.temporalType == kInterpSpline;
  const bool out = key.out.temporalType == kInterpSpline;
  if (in && out) {
    key.in.temporalType = key.out.temporalType = kInterpBezier;
    key.flags |= kKeyTemporalContinuous | kKeyTemporalAutoBezier;
  } else if (in) {
    key.in.temporalType = kInterpBezier;
    key.in.timeHandle1 = 0.0;
    key.in.timeHandle2 = kDefaultInfluence;
  } else if (out) {
    key.out.temporalType = kInterpBezier;
    key.out.timeHandle1 = 0.0;
    key.out.timeHandle2 = kDefaultInfluence;
  }
}

// Writes only the fields that the type uses and leaves the rest of value alone; a colour, for
// example, keeps its alpha. Unlisted types change nothing.
void KeyFrameToControlValue(const KeyFrameData& key, uint32_t type, double width, double height,
                            ControlValue& value) {
  switch (type) {
    case kTypeFixSlider:
    case kTypeAngle: value.second = SaturateToInt32(65536.0 * key.values[0]); break;
    case kTypeColor:
      value.red = UnitToByte(key.values[0]);
      value.green = UnitToByte(key.values[1]);
      value.blue = UnitToByte(key.values[2]);
      break;
    case kTypePoint:
      // Point values are fractions of the frame: 0.25 of width 1920 is pixel 480, stored as
      // 31457280. A size that is not positive gives 0.
      value.second = width > 0.0 ? SaturateToInt32(key.values[0] * width * 65536.0) : 0;
      value.third = height > 0.0 ? SaturateToInt32(key.values[1] * height * 65536.0) : 0;
      break;
    case kTypeSlider: value.second = static_cast<int32_t>(key.intValue); break;
    case kTypeCheckbox:
    case kTypePopup: value.first = static_cast<int32_t>(key.intValue); break;
    default: break;
  }
}

}  // namespace krv::presets
