#include "pixelops/composite/AlphaLookupTable.h"

void AlphaLookupTable::Fill(float opacity) {
#if defined(KRV_BUILD_FLOAT)
  mEntries.resize(kFloatSteps + 1);
  for (int i = 0; i <= kFloatSteps; ++i)
    mEntries[size_t(i)] = float(i) / float(kFloatSteps) * (opacity / 256.0f);
#else
  // A NaN opacity weighs nothing; a huge one stays within the entries' range.
  const double o = std::isnan(opacity) ? 0.0 : std::clamp(double(opacity), -1.0e6, 1.0e6);
#if defined(KRV_BUILD_8BIT)
  mEntries.resize(256);
  for (int i = 0; i < 256; ++i) mEntries[size_t(i)] = int32_t(std::lround(double(i) * o / 256.0));
  if (opacity == 256.0f)
    for (int i = 128; i < 256; ++i) mEntries[size_t(i)] = i + 1;
#else
  mEntries.resize(8193);
  for (int i = 0; i <= 8192; ++i) mEntries[size_t(i)] = int32_t(std::lround(4.0 * double(i) * o / 256.0));
#endif
#endif
}
