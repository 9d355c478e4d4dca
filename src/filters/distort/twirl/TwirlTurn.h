// The twirl's turn per pixel, over the pixels of a row inside the circle: the angle of the
// pixel's offset from the centre, turned back by the angle times the turn factor of its
// distance, given as its cosine and sine.
#pragma once

namespace twirl {

struct TurnSettings {
  float dy;          // the row's vertical offset from the centre, layer units
  float halfRadius;  // h
  double slope;      // 3 / (h x -5)
  float angle;       // radians
};

// For n pixels with horizontal offsets dx[] and distances d[]: c[] and s[] of
// atan2(dy, dx) - angle x F(d), F(d) = u^3 / 10 + slope d + 1.1 with u = (d - h) / h (u^3 in
// single precision, F and the turned angle in double, the angle kept in single).
using TurnKernel = void (*)(const TurnSettings& in, const float* dx, const float* d, int n, float* c, float* s);

// With the C library's atan2, cos and sin.
void TurnScalar(const TurnSettings& in, const float* dx, const float* d, int n, float* c, float* s);
// Eight pixels at a time with AVX2 polynomials (within a few units in the last place of
// the scalar results); only where the processor has AVX2. Blocks with angles too large for
// its reduction go through TurnScalar.
void TurnAvx2(const TurnSettings& in, const float* dx, const float* d, int n, float* c, float* s);

// TurnAvx2 where the processor has AVX2, else TurnScalar.
TurnKernel ChooseTurnKernel();

}  // namespace twirl
