/*
 * Prints vectors as bracketed, comma-separated lists and a matrix as four rows.
 */
#include "gl/state/MathPrint.h"

namespace OGL_KRV6_AE {

std::ostream& operator<<(std::ostream& out, const p2f& v) {
  return out << "(" << double(v.x) << "," << double(v.y) << ")";
}

std::ostream& operator<<(std::ostream& out, const p3f& v) {
  return out << "(" << double(v.x) << "," << double(v.y) << "," << double(v.z) << ")";
}

std::ostream& operator<<(std::ostream& out, const p4f& v) {
  return out << "(" << double(v.x) << "," << double(v.y) << "," << double(v.z) << "," << double(v.w) << ")";
}

std::ostream& operator<<(std::ostream& out, const Matrix& m) {
  // Storage is column-major, so a printed row gathers every fourth entry: row 0 shows m[0], m[4],
  // m[8] and m[12].
  for (int r = 0; r < 4; ++r)
    out << "\n    " << m.m[r] << "," << m.m[4 + r] << "," << m.m[8 + r] << "," << m.m[12 + r];
  return out;
}

}  // namespace OGL_KRV6_AE
