// What the host keeps with each key frame besides its value: interpolation, temporal ease,
// spatial tangents and flags. Values and times stay in the effect's ParamStore; this table
// holds the rest by effect, parameter and key time.
#pragma once

#include <cstdint>

#include "aesdk/aegp.h"

namespace testhost {

class Effect;

struct KeyframeAttributes {
    AEGP_KeyframeInterpolationType mInInterp = AEGP_KeyInterp_LINEAR;
    AEGP_KeyframeInterpolationType mOutInterp = AEGP_KeyInterp_LINEAR;
    AEGP_KeyframeEase mInEase{0.0, 1.0 / 6.0};
    AEGP_KeyframeEase mOutEase{0.0, 1.0 / 6.0};
    AEGP_TwoDVal mInTangent{0.0, 0.0};
    AEGP_TwoDVal mOutTangent{0.0, 0.0};
    AEGP_KeyframeFlags mFlags = AEGP_KeyframeFlag_NONE;
};

// A key without an entry has the defaults above.
KeyframeAttributes GetKeyframeAttributes(const Effect* effect, int index, int32_t time);
void SetKeyframeAttributes(const Effect* effect, int index, int32_t time, const KeyframeAttributes& attributes);
// Back to the defaults (a new key at that time, or a deleted one).
void ResetKeyframeAttributes(const Effect* effect, int index, int32_t time);
// Every entry of an effect that goes away.
void ForgetKeyframeAttributes(const Effect* effect);

} // namespace testhost
