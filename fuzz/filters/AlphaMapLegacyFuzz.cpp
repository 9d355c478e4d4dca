// Arbitrary bytes as the sequence data of a "KRV Alpha Map" instance mapping through
// "Custom", the curve the record's while the handle is one.
#include "LegacyCurveFuzz.h"
#include "filters/image/alphamap/AlphaMapFilter.h"
#include "filters/image/alphamap/AlphaMapTable.h"
#include "testhost/Host.h"

namespace {

[[maybe_unused]] const auto kLinked = AlphaMapFilterNS::sParamArray();

// "Alpha Map" and "Output Level" on After Effects.
constexpr PF_ParamIndex kAlphaMapIndex = 2, kOutputLevelIndex = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return legacycurvefuzz::RunCase(
      data, size, uint32_t(AlphaMapFilterNS::kFilterID),
      [](testhost::Effect& effect) {
        effect.Params().SetPopup(kAlphaMapIndex, AlphaMapFilterNS::kCustom + 1);
        effect.Params().SetFixed(kOutputLevelIndex, 300.0);
      },
      kOutputLevelIndex);
}
