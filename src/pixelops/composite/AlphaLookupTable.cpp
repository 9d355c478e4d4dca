#include "pixelops/composite/AlphaLookupTable.h"

#include <algorithm>

void AlphaLookupTable::Fill(float opacity) {
#if defined(KRV_BUILD_FLOAT)
  mEntries.resize(kFloatSteps + 1);
  for (int i = 0; i <= kFloatSteps; ++i)
    mEntries[size_t(i)] = float(i) / float(kFloatSteps) * (opacity / 256.0f);
#else
  constexpr long kFull = BuildTraits::kWhiteLevel;
  mEntries.resize(kFull + 1);
  for (long v = 0; v <= kFull; ++v)
    mEntries[size_t(v)] = int32_t(std::min<long>(std::lround(double(v) * double(opacity) / 256.0), kFull));
#endif
}
