#pragma once

#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

// Normalises degrees in place to [0, 360) and snaps values within 1e-4 of 0, 360, 270, 90
// and 180 to them; answers the whole multiple of 360 subtracted. A negative value always
// subtracts one more -360 (so -360 answers -720 and becomes 0). A value that is not finite,
// or whose answer would not fit an int (beyond about 2.1e9 degrees), is reduced with the
// floating remainder and answers 0.
KRV_GL_EXPORT int clamp_deg(float& degrees);

// Radians normalised to [0, 2 pi) and snapped within 1e-4 to 0, 3 pi/2, pi/2 and pi.
KRV_GL_EXPORT float clamp_rad(float radians);

}  // namespace OGL_KRV6_AE
