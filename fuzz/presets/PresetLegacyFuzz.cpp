// Feeds any bytes to the legacy binary preset reader. A record that reads must write back
// to bytes that read again to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/presets/LegacyBinaryPreset.h"
#include "platform/presets/PresetFilterHooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace krv::presets;
  const PresetFilterHooks filter;
  PresetRecordSet preset;
  if (ReadLegacyBinary(std::span<const uint8_t>(data, size), filter, preset) != kPresetNoError) return 0;
  const std::vector<uint8_t> bytes = WriteLegacyBinary(preset, filter, {});
  PresetRecordSet again;
  if (ReadLegacyBinary(bytes, filter, again) != kPresetNoError) std::abort();
  if (again.Records().size() != preset.Records().size() || again.mSpecialBlocks != preset.mSpecialBlocks ||
      again.mFreehandBlocks != preset.mFreehandBlocks)
    std::abort();
  for (size_t i = 0; i < preset.Records().size(); ++i)
    if (!(again.Records()[i].value == preset.Records()[i].value)) std::abort();
  return 0;
}
