/*
 * Copies parameter records and maps preset error codes to rows of the alert list.
 */
#include "platform/presets/PresetRecords.h"

namespace krv::presets {

// The copy constructor runs through this operator too, so a new field must be added here or copies
// lose it.
ControlData& ControlData::operator=(const ControlData& other) {
  if (this == &other) return *this;
  identifier = other.identifier;
  value = other.value;
  hostIndex = other.hostIndex;
  name = other.name;
  type = other.type;
  keyFrames = other.keyFrames;
  extrapolation = other.extrapolation;
  customData = other.customData;
  return *this;
}

int32_t PresetErrorAlert(uint32_t error) {
  switch (error) {
    case kPresetNoError: return 0;
    case kPresetXmlParseFailed: return 116;
    case kPresetTooNew: return 71;
    case kPresetWrongFilter: return 69;
    case kPresetEmpty:
    case kPresetNoPresetElement: return 121;
    case kPresetUnsupportedType: return 122;
    case kPresetNeedsRender: return 123;
    // Codes 1 and 3 and unknown ones share row 75.
    default: return 75;
  }
}

}  // namespace krv::presets
