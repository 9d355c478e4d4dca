#include "gl/Color.h"

namespace OGL_KRV6_AE {

// Constant-initialised, so it holds its value before any static constructor of a module runs.
constinit const Color Color::Transparent(0.0f, 0.0f, 0.0f, 0.0f);

}  // namespace OGL_KRV6_AE
