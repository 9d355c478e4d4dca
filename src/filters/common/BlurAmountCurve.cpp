#include "filters/common/BlurAmountCurve.h"

namespace {

// The pieces' offsets are single-precision constants widened to double.
constexpr double kAt20 = double(43.68f);
constexpr double kAt10 = double(20.31f);
constexpr double kAt5 = double(8.8f);
constexpr double kAt3 = double(4.04f);

// a - from, in the precision the form asks for.
double Above(float a, float from, BlurCurveForm form) {
  return form == BlurCurveForm::kFloatSquare ? double(a - from) : double(a) - double(from);
}

}  // namespace

float BlurAmountCurve(float amount, BlurCurveForm form) {
  const float a = amount;
  if (a > 20.0f) return float(Above(a, 20.0f, form) * 2.29 + kAt20);
  if (a > 10.0f) return float(Above(a, 10.0f, form) * 2.337 + kAt10);
  if (a > 5.0f) return float(Above(a, 5.0f, form) * 2.302 + kAt5);
  if (a > 3.0f) return float(Above(a, 3.0f, form) * 2.38 + kAt3);
  if (a > 1.5f) return float((double(a) - 1.5) * 1.693333333 + 1.5);
  const double square = form == BlurCurveForm::kFloatSquare ? double(a * a) : double(a) * double(a);
  return float(square * 0.666666667);
}
