// Feeds any bytes to the XML preset reader, static and animated. A document that reads must
// write back and read again to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/presets/PresetFilterHooks.h"
#include "platform/presets/XmlPreset.h"

namespace {

class RegionFilter : public krv::presets::PresetFilterHooks {
 public:
  bool IsPixelChooserRegionID(int32_t id) const override { return id == 0x610001; }
  int32_t UserChoiceToPCRType(int32_t choice) const override { return choice; }
  int32_t PCRTypeToUserChoice(int32_t stored) const override { return stored; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace krv::presets;
  const RegionFilter filter;
  for (const bool animated : {false, true}) {
    PresetRecordSet preset;
    preset.mAnimated = animated;
    if (ReadXmlPreset(std::span<const uint8_t>(data, size), filter, preset) != kPresetNoError) continue;
    std::string document;
    WriteXmlPreset(preset, filter, {}, document);
    PresetRecordSet again;
    again.mAnimated = animated;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(document.data()), document.size());
    if (ReadXmlPreset(bytes, filter, again) != kPresetNoError) std::abort();
    // Old versions read empty; everything written is version 6 and keeps every record.
    if (preset.mVersion >= PresetRecordSet::kVersion && again.Records().size() != preset.Records().size())
      std::abort();
  }
  return 0;
}
