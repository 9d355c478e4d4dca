/*
 * Computes turned angles one pixel at a time and picks the kernel for the processor.
 */
#include "filters/distort/twirl/TwirlTurn.h"

#include <cmath>

#include "platform/cpu/CpuFeatures.h"

namespace twirl {

void TurnScalar(const TurnSettings& in, const float* dx, const float* d, int n, float* c, float* s) {
  const float h = in.halfRadius;
  for (int i = 0; i < n; ++i) {
    const float theta = std::atan2(in.dy, dx[i]);
    const float u = (d[i] - h) / h;
    const float u3 = u * u * u;
    // With h above 0 the factor is 1 at d = 0 (-0.1 + 0 + 1.1), 0.5 at d = h and 0 at d = 2h (0.1
    // - 1.2 + 1.1).
    const double turn = static_cast<double>(u3) / 10.0 + in.slope * static_cast<double>(d[i]) + 1.1;
    const float turned = static_cast<float>(static_cast<double>(theta) - static_cast<double>(in.angle) * turn);
    c[i] = std::cos(turned);
    s[i] = std::sin(turned);
  }
}

TurnKernel ChooseTurnKernel() { return CpuHasAvx2() ? &TurnAvx2 : &TurnScalar; }

}  // namespace twirl
