#pragma once

#include "gl/GLExport.h"
#include "gl/state/Vectors.h"

namespace OGL_KRV6_AE {

// Jitter tables of the anti-aliased passes: entry n points to n sample positions (x, y) in
// [0, 1); entries 0 and 1 to the single point (0.5, 0.5).
inline constexpr int kJitterEntries = 17;
KRV_GL_EXPORT extern const p2f* const kAAJitter[kJitterEntries];
extern const p2f* const kDofJitter[kJitterEntries];
extern const p2f kAAJitter0[1], kAAJitter1[1], kAAJitter2[2], kAAJitter3[3], kAAJitter4[4], kAAJitter5[5], kAAJitter6[6], kAAJitter7[7], kAAJitter8[8], kAAJitter9[9], kAAJitter10[10], kAAJitter11[11], kAAJitter12[12], kAAJitter13[13], kAAJitter14[14], kAAJitter15[15], kAAJitter16[16];
extern const p2f kDofJitter0[1], kDofJitter1[1], kDofJitter2[2], kDofJitter3[3], kDofJitter4[4], kDofJitter5[5], kDofJitter6[6], kDofJitter7[7], kDofJitter8[8], kDofJitter9[9], kDofJitter10[10], kDofJitter11[11], kDofJitter12[12], kDofJitter13[13], kDofJitter14[14], kDofJitter15[15], kDofJitter16[16];

}  // namespace OGL_KRV6_AE
