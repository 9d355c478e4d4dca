// A parameter's value as an AEGP stream value, the way the host converts them: sliders and
// angles as numbers, check boxes and popups as 0/1 and the 1-based choice, colours as
// channels 0...1 and points as layer pixels.
#pragma once

#include "aesdk/aegp.h"
#include "aesdk/pf_param.h"

namespace testhost {

// False for a parameter kind without a stream value (layers, paths, arbitrary data).
bool ToStreamVal(const PF_ParamDef& record, AEGP_StreamVal& value);
// Stores the value into the record of its kind: numbers saturate, choices and channels are
// rounded and clamped to their ranges, a NaN counts as 0. False for a kind without one.
bool FromStreamVal(const AEGP_StreamVal& value, PF_ParamDef& record);

} // namespace testhost
