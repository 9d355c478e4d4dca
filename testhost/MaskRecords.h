// What the mask and stream suites share of an effect layer's masks: the mask references the
// layer mask suite hands out (live until disposed of) and the expansion value of a mask
// stream.
#pragma once

#include "aesdk/aegp.h"
#include "aesdk/pf_param.h"

namespace testhost {

class Effect;

// The effect and path identifier behind a live mask reference; false (reported as a bad
// argument of the callback) for one never handed out or already disposed of.
bool FindMaskRef(AEGP_MaskRefH mask, const char* callback, Effect** effect, PF_PathID* id);

// The expansion of the effect's mask `id` at a time of the mode (layer time is effect
// time; composition time is the layer's offset later), with the errors the test set.
A_Err MaskExpansionValue(Effect* effect, PF_PathID id, AEGP_LTimeMode mode, const A_Time& time,
                         AEGP_StreamVal& value);
// The error a test set for getting the mask's streams (0 when the mask is gone: its value
// then fails).
A_Err MaskStreamError(Effect* effect, PF_PathID id);

} // namespace testhost
