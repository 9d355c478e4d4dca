/*
 * Fills the shared angle and integer tables and builds a full-circle arctangent on one of them.
 * Each fill sets its flag with a release store after the entries are written, so a thread that
 * sees the flag through the acquire load also sees the data.
 */
#include "platform/math/LookupTables.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"

// constinit sets these objects up before any dynamic initialiser runs, so a static constructor
// elsewhere can already call Initialize.
constinit ArcTanLookup gArcTan;
constinit ArcCosLookup gArcCos;
constinit FixedArcTanLookupDegrees gFixedArcTanDegrees;
constinit Fix24ArcTanLookupDegrees gFix24ArcTanDegrees;
constinit IntToFloatConverter gIntToFloat;

namespace {

// Fixed-point entry from a single-precision value: truncated, 2^31 or more saturating.
std::int32_t FixedEntry(float value) { return TruncateToInt32(static_cast<double>(value)); }

}  // namespace

void ArcTanLookup::Initialize() {
  InitializeOnce([this] {
    mEntries[0] = 0;
    for (int k = 1; k <= kLastEntry; ++k) {
      const float x = std::min(static_cast<float>(k) / 400.0f, 1.0f);
      mEntries[k] = FixedEntry(std::atan(x) * 65536.0f);
    }
    // Lookup reads entry i + 1 even at the last position, where its weight is 0; this copy keeps
    // that read on a filled entry.
    mEntries[kLastEntry + 1] = mEntries[kLastEntry];
    mStep = 0.0025f;
    mScale = 400.0f;
    mOffset = 0.0f;
  });
}

void ArcCosLookup::Initialize() {
  InitializeOnce([this] {
    for (int j = 0; j <= kLastEntry; ++j) {
      const float x = std::min(-1.0f + static_cast<float>(j) / 200.0f, 1.0f);
      mEntries[j] = FixedEntry(std::acos(x) * 65536.0f);
    }
    mEntries[kLastEntry + 1] = mEntries[kLastEntry];
    mStep = 0.005f;
    mScale = 200.0f;
    // Lookup scales x + mOffset, so x = -1 reads entry 0, x = 0 entry 200 and x = 1 entry 400.
    mOffset = 1.0f;
  });
}

template <int kScale>
void ArcTanDegreesLookup<kScale>::Initialize() {
  if (IsInitialized()) return;
  std::call_once(mOnce, [this] {
    for (int i = 0; i <= kLastEntry; ++i) {
      const float x = std::min(static_cast<float>(i) / 256.0f, 1.0f);
      mEntries[i] = FixedEntry(std::atan(x) * k180Pi * static_cast<float>(kScale));
    }
    mEntries[kLastEntry + 1] = mEntries[kLastEntry];
    mInitialised.store(true, std::memory_order_release);
  });
}

// The body of Initialize is in this source file, so these instantiations provide it to other units
// for the two scales.
template class ArcTanDegreesLookup<65536>;
template class ArcTanDegreesLookup<256>;

void IntToFloatConverter::Initialize() {
  if (IsInitialized()) return;
  std::call_once(mOnce, [this] {
    for (int i = 0; i < kCapacity; ++i) mEntries[i] = static_cast<float>(i);
    mInitialised.store(true, std::memory_order_release);
  });
}

float ArcTan2(float y, float x) {
  const bool yNegative = y < 0.0f;
  const bool xNegative = x < 0.0f;
  const float ay = std::fabs(y);
  const float ax = std::fabs(x);
  float angle = 0.0f;
  // The table covers ratios 0..1, so the larger magnitude is the divisor, and steep angles are π/2
  // minus the arctangent of the inverse ratio. The origin passes neither test, which avoids 0 / 0.
  if (ay > ax) {
    angle = kPi2 - gArcTan.Lookup(ax / ay);
  } else if (ax > 0.0f) {
    angle = gArcTan.Lookup(ay / ax);
  }
  // The x mirror must come before the sign of y: for y = -1, x = -1 the angle goes from π/4 to
  // 3π/4, then to -3π/4.
  if (xNegative) angle = static_cast<float>(kPiDouble - static_cast<double>(angle));
  if (yNegative) angle = -angle;
  return angle;
}
