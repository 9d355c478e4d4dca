#include "filters/stylize/relief/ReliefShadeRows.h"

#include <algorithm>
#include <cmath>

#include "filters/stylize/relief/ReliefArctangent.h"
#include "platform/cpu/CpuFeatures.h"
#include "platform/math/MathConstants.h"

namespace ThreeDReliefFilterNS {

namespace {

// A turn's inverse and 1/pi, each rounded once from the double.
constexpr float kShadeTurnInverse = float(1.0 / (2.0 * kPiDouble));
constexpr float kShadePiInverse = float(1.0 / kPiDouble);

namespace plain {
#include "filters/stylize/relief/ReliefShadeKernel.inc"
}  // namespace plain

}  // namespace

#include "platform/cpu/Avx2Begin.h"
namespace {
namespace wide {
#include "filters/stylize/relief/ReliefShadeKernel.inc"
}  // namespace wide
void ShadeRowWide(const ShadeRowInput& in) { wide::ShadeRowKernel(in); }
}  // namespace
#include "platform/cpu/Avx2End.h"

void ShadeRow(const ShadeRowInput& in) {
  if (in.columns <= 0) return;
  if (CpuHasAvx2())
    ShadeRowWide(in);
  else
    plain::ShadeRowKernel(in);
}

}  // namespace ThreeDReliefFilterNS
