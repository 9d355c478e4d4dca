#pragma once

// Process-wide lookup tables that renderers read in their inner loops instead of calling
// atan2, acos or converting integers to floats. Each table is filled once, on its first
// Initialize(), behind a once-only guard, and is read-only afterwards, so render workers
// may read it while another thread asks for it to be filled.

#include <atomic>
#include <cstdint>
#include <mutex>

// The common header of the float and degree tables: the number of meaningful entries, the
// storage size (always count + 2), the filled flag and the entries.
struct FloatLookupTable {
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  bool initialised = false;
  float* data = nullptr;

  // Attaches caller-owned storage of count + 2 floats; leaves initialised alone.
  void SetArray(float* storage, int entryCount) {
    data = storage;
    count = entryCount;
    capacity = entryCount + 2;
  }
};

// 401 fixed-point (16.16) entries of a function over an evenly sampled range, then a copy of
// the last one, read with 8 bits of linear interpolation. Positions outside the range are
// clamped to it and a position that is not a number reads entry 0.
class InterpolatedFixedLookup {
 public:
  static constexpr int kLastEntry = 400;

  constexpr InterpolatedFixedLookup() = default;
  InterpolatedFixedLookup(const InterpolatedFixedLookup&) = delete;
  InterpolatedFixedLookup& operator=(const InterpolatedFixedLookup&) = delete;

  bool IsInitialized() const { return mInitialised.load(std::memory_order_acquire); }
  std::int32_t Entry(int i) const { return mEntries[i]; }
  float Step() const { return mStep; }
  float Scale() const { return mScale; }
  float Offset() const { return mOffset; }

  float Lookup(float x) const {
    const float position = (x + mOffset) * mScale * 65536.0f;
    std::int32_t p = 0;
    if (position >= static_cast<float>(kLastEntry << 16)) {
      p = kLastEntry << 16;
    } else if (position > 0.0f) {
      p = static_cast<std::int32_t>(position);
    }
    const int i = p >> 16;
    const int f = (p >> 8) & 0xFF;
    return static_cast<float>((f * mEntries[i + 1] + (256 - f) * mEntries[i]) >> 8) *
           (1.0f / 65536.0f);
  }

 protected:
  template <typename Fill>
  void InitializeOnce(Fill&& fill) {
    if (IsInitialized()) return;
    std::call_once(mOnce, [&] {
      fill();
      mInitialised.store(true, std::memory_order_release);
    });
  }

  std::int32_t mEntries[kLastEntry + 2] = {};
  float mStep = 0.0f;
  float mScale = 0.0f;
  float mOffset = 0.0f;

 private:
  std::atomic<bool> mInitialised{false};
  std::once_flag mOnce;
};

// arctan(i / 400) in radians for i = 0..400: Lookup(x) ≈ atan(x) for x in 0..1.
class ArcTanLookup : public InterpolatedFixedLookup {
 public:
  constexpr ArcTanLookup() = default;
  void Initialize();
};

// arccos(−1 + i / 200) in radians for i = 0..400: Lookup(x) ≈ acos(x) for x in −1..1.
class ArcCosLookup : public InterpolatedFixedLookup {
 public:
  constexpr ArcCosLookup() = default;
  void Initialize();
};

// arctan(i / 256) in degrees for i = 0..256, then a copy of entry 256, as fixed point with
// kScale as 1 degree. Users read it with a 16.16 ratio 0..1 (index = ratio >> 8).
template <int kScale>
class ArcTanDegreesLookup {
 public:
  static constexpr int kLastEntry = 256;

  constexpr ArcTanDegreesLookup() = default;
  ArcTanDegreesLookup(const ArcTanDegreesLookup&) = delete;
  ArcTanDegreesLookup& operator=(const ArcTanDegreesLookup&) = delete;

  void Initialize();
  bool IsInitialized() const { return mInitialised.load(std::memory_order_acquire); }
  std::int32_t Count() const { return kLastEntry + 1; }
  std::int32_t Capacity() const { return kLastEntry + 3; }
  const std::int32_t* Data() const { return mEntries; }

  // The angle of a 16.16 ratio in 0..65536 (clamped), in the table's fixed point.
  std::int32_t Lookup(std::int32_t ratio) const {
    if (ratio < 0) ratio = 0;
    if (ratio > (kLastEntry << 8)) ratio = kLastEntry << 8;
    const int i = ratio >> 8;
    const int f = ratio & 0xFF;
    return (f * mEntries[i + 1] + (256 - f) * mEntries[i]) >> 8;
  }

 private:
  std::int32_t mEntries[kLastEntry + 3] = {};
  std::atomic<bool> mInitialised{false};
  std::once_flag mOnce;
};

// 16.16 degrees.
class FixedArcTanLookupDegrees : public ArcTanDegreesLookup<65536> {
 public:
  constexpr FixedArcTanLookupDegrees() = default;
};

// 24.8 degrees.
class Fix24ArcTanLookupDegrees : public ArcTanDegreesLookup<256> {
 public:
  constexpr Fix24ArcTanLookupDegrees() = default;
};

// i as a float for i = 0..5001.
class IntToFloatConverter {
 public:
  static constexpr int kCount = 5000;
  static constexpr int kCapacity = kCount + 2;

  constexpr IntToFloatConverter() = default;
  IntToFloatConverter(const IntToFloatConverter&) = delete;
  IntToFloatConverter& operator=(const IntToFloatConverter&) = delete;

  void Initialize();
  bool IsInitialized() const { return mInitialised.load(std::memory_order_acquire); }

  // The table, filled first if it is not yet.
  const float* Table() {
    Initialize();
    return mEntries;
  }

  // i as a float, with i limited to the table (0..5001).
  float Convert(int i) {
    Initialize();
    if (i < 0) i = 0;
    if (i > kCapacity - 1) i = kCapacity - 1;
    return mEntries[i];
  }

 private:
  float mEntries[kCapacity] = {};
  std::atomic<bool> mInitialised{false};
  std::once_flag mOnce;
};

extern ArcTanLookup gArcTan;
extern ArcCosLookup gArcCos;
extern FixedArcTanLookupDegrees gFixedArcTanDegrees;
extern Fix24ArcTanLookupDegrees gFix24ArcTanDegrees;
extern IntToFloatConverter gIntToFloat;

// The angle of (x, y) in radians, −π..π, from gArcTan (which must be initialised); 0 for
// the origin and for arguments that are not numbers.
float ArcTan2(float y, float x);
