// Arbitrary bytes as the sequence data of a "KRV Split 2" instance with both splits open.
#include "LegacyCurveFuzz.h"
#include "filters/distort/split2/Split2Filter.h"
#include "testhost/Host.h"

namespace {

[[maybe_unused]] const auto kLinked = Split2FilterNS::sParamArray();

constexpr PF_ParamIndex kSplit1Index = 5, kSplit2Index = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return legacycurvefuzz::RunCase(
      data, size, uint32_t(Split2FilterNS::kFilterID),
      [](testhost::Effect& effect) {
        effect.Params().SetFixed(kSplit1Index, 150.0);
        effect.Params().SetFixed(kSplit2Index, -80.0);
      },
      kSplit1Index);
}
