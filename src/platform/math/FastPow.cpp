#include "platform/math/FastPow.h"

#include <bit>
#include <cmath>
#include <new>

constinit FastPowClass GlobalFastPowObj;

void FastPowClass::SetFastPowLUT() {
  if (IsInitialized()) return;
  std::call_once(mOnce, [this] {
    const int n = 1 << mBits;
    std::unique_ptr<std::int32_t[]> table(new (std::nothrow) std::int32_t[n]);
    if (!table) throw 4;
    const float step = 1.0f / static_cast<float>(n);
    float e = 0.5f / static_cast<float>(n);
    for (int i = 0; i < n; ++i, e += step) {
      const double product = (std::exp2(static_cast<double>(e)) - 1.0) * mScale;
      table[i] = product < mScale ? static_cast<std::int32_t>(product)
                                  : static_cast<std::int32_t>(mScale) - 1;
    }
    mTable = std::move(table);
    mInitialised.store(true, std::memory_order_release);
  });
}

float FastPowClass::FastPow(float a, float b) {
  if (a <= 0.0f) return 0.0f;
  if (a == 1.0f) return 1.0f;
  SetFastPowLUT();
  const float y = static_cast<float>(std::log(static_cast<double>(a)) * 1.44269504088896);
  // The exponent field must stay within 1..254: 2^23 and 255·2^23 bound the sum. Comparing
  // the float sum (not b·log2 a) also catches sums that round up onto a bound.
  const float n = mScale * 127.0f + y * mScale * b;
  if (!(n >= mScale)) return 0.0f;  // underflow, or not a number
  if (n >= mScale * 255.0f) return 3.40282347e+38f;
  const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(n));
  const std::uint32_t mantissa = static_cast<std::uint32_t>(mTable[(bits & 0x7FFFFFu) >> (23 - mBits)]);
  return std::bit_cast<float>((bits & 0xFF800000u) | mantissa);
}

float FastPow(float a, float b) { return GlobalFastPowObj.FastPow(a, b); }
