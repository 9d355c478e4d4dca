#pragma once

// a^b built from bit fields: the exponent from the integer part of 127 + b·log2 a, the
// mantissa from a table of 2^fraction indexed by the fraction's top bits. One logarithm,
// one multiply-add and one table read.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class FastPowClass {
 public:
  static constexpr int kDefaultBits = 12;

  // bits 0 means the default; more than 23 (the float mantissa) is limited to 23.
  constexpr explicit FastPowClass(int bits = kDefaultBits)
      : mBits(bits <= 0 ? kDefaultBits : (bits > 23 ? 23 : bits)) {}
  FastPowClass(const FastPowClass&) = delete;
  FastPowClass& operator=(const FastPowClass&) = delete;

  // Builds the mantissa table once; allocation failure throws the integer 4 (out of
  // memory) and leaves the table to be built by a later call.
  void SetFastPowLUT();

  // An approximation of a^b. a ≤ 0 gives 0 and a = 1 exactly 1. Results whose exponent
  // b·log2 a falls below the smallest normal float give 0, above the largest finite float
  // give the largest float; a NaN anywhere (or inf·0 in b·log2 a) gives 0, like a ≤ 0.
  float FastPow(float a, float b);

  bool IsInitialized() const { return mInitialised.load(std::memory_order_acquire); }
  int Bits() const { return mBits; }
  float Scale() const { return mScale; }
  std::int32_t Entry(int i) const { return mTable[i]; }

 private:
  std::unique_ptr<std::int32_t[]> mTable;
  int mBits;
  std::atomic<bool> mInitialised{false};
  float mScale = 8388608.0f;
  std::once_flag mOnce;
};

extern FastPowClass GlobalFastPowObj;

// a^b through the process-wide table.
float FastPow(float a, float b);
