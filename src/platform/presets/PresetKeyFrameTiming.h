#pragma once

#include <cstdint>

#include "platform/presets/PresetRecordSet.h"

// The host-independent side of preset key frames: normalising captured times, placing stored
// key frames on a layer, spline defaults and stored values as host values.
namespace krv::presets {

// Makes every key frame time a fraction of the run from the earliest to the latest key frame
// and sets the preset's duration factor to that run (times were seconds / duration).
void NormaliseKeyFrameTimes(PresetRecordSet& preset);

struct PresetImportOptions {
  bool stretch = false;
  bool atCurrentFrame = true;
};

// The layer a preset is loaded into, in host time units.
struct KeyFramePlacement {
  int64_t timeScale = 1;
  int64_t currentTime = 0;
  int64_t visibleStart = 0;
  int64_t visibleLength = 0;
  int64_t frameStep = 1;
};

// The host time of a stored key frame. Fractions and durations from files are checked: a
// non-finite fraction counts as 0, a negative or non-finite duration as 0, and the result
// saturates to the host's 32-bit time values.
int32_t KeyFrameHostTime(double fraction, double duration, const PresetImportOptions& options,
                         const KeyFramePlacement& layer);

// Spline (100) temporal types become Bezier: both sides add the continuous and auto-Bezier
// flags; one side gets a default ease (speed 0, influence 0.166666667).
void ApplySplineDefaults(KeyFrameData& key);

// A stored key-frame value as the host parameter value of the type, frame sizes in pixels.
// Colour components are 0..1 (as the XML form stores them) and become round(255 c) bytes.
void KeyFrameToControlValue(const KeyFrameData& key, uint32_t type, double width, double height,
                            ControlValue& value);

}  // namespace krv::presets
