#pragma once

#include <ostream>

#include "gl/GLExport.h"
#include "gl/state/Matrices.h"

// Text of the vectors and of a GL matrix; numbers in the stream's double formatting.
namespace OGL_KRV6_AE {

KRV_GL_EXPORT std::ostream& operator<<(std::ostream& out, const p2f& v);
KRV_GL_EXPORT std::ostream& operator<<(std::ostream& out, const p3f& v);
KRV_GL_EXPORT std::ostream& operator<<(std::ostream& out, const p4f& v);
// Four rows, each starting with a line feed and four blanks; no line feed at the end.
KRV_GL_EXPORT std::ostream& operator<<(std::ostream& out, const Matrix& m);

}  // namespace OGL_KRV6_AE
