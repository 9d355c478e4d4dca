// Key frames of animated presets through the host's AEGP stream and key-frame suites: read
// from every saved parameter into the preset, and written back into the host's streams.
// Host errors end the parameter (or the search) quietly, as the host reports them itself.
#pragma once

#include <functional>

#include "platform/presets/PresetKeyFrameTiming.h"
#include "platform/presets/PresetRecordSet.h"

class FilterShell;

// Reads the key frames of every record (by its host index) and normalises their times; the
// preset's duration is the layer's duration in seconds.
void ExtractAllKeyframeDataToPreset(FilterShell& shell, krv::presets::PresetRecordSet& preset);
// Whether a parameter the test accepts (all when none) has a key frame; true where the host
// cannot tell (no AEGP suites), so the animated kind is still offered.
bool EffectHasSomeKeyframes(FilterShell& shell, const std::function<bool(int32_t identifier)>& accept = {});
void DeleteAllKeyframesForOneParameter(FilterShell& shell, long hostIndex);
// Inserts the record's key frames at their stored pace or stretched over the layer, with
// their values, interpolation, ease, tangents and flags. Nothing for a stream that cannot
// vary over time.
void CopyOnePresetParameterToHostAnimated(FilterShell& shell, long hostIndex, const krv::presets::ControlData& record,
                                          double duration, const krv::presets::PresetImportOptions& options);
