// What the host keeps with each key frame besides its value: interpolation, temporal ease,
// spatial tangents and flags. The effect's ParamStore keeps them with the keys.
#pragma once

#include <cstdint>

#include "aesdk/aegp.h"

namespace testhost {

struct KeyframeAttributes {
    AEGP_KeyframeInterpolationType mInInterp = AEGP_KeyInterp_LINEAR;
    AEGP_KeyframeInterpolationType mOutInterp = AEGP_KeyInterp_LINEAR;
    AEGP_KeyframeEase mInEase{0.0, 1.0 / 6.0};
    AEGP_KeyframeEase mOutEase{0.0, 1.0 / 6.0};
    AEGP_TwoDVal mInTangent{0.0, 0.0};
    AEGP_TwoDVal mOutTangent{0.0, 0.0};
    AEGP_KeyframeFlags mFlags = AEGP_KeyframeFlag_NONE;
};

} // namespace testhost
