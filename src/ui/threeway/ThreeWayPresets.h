// The corrector's values in XML presets: its control writes the "threewaycorrector" element,
// and an element read from a preset waits in its record (the mark "3WX1", the element's "ID"
// and the 84-byte flat record) until the whole preset has been read and checked; it is then
// given to the corrector control its "ID" names, and to no control of another class.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "params/threeway/ThreeWayXmlForm.h"

namespace threeway {

inline constexpr uint32_t kWaitingValueMark = 0x33575831;  // "3WX1"

std::vector<uint8_t> EncodeWaitingValue(const ThreeWayXml& read);
// Nothing unless the bytes are exactly one encoded value.
std::optional<ThreeWayXml> DecodeWaitingValue(std::span<const uint8_t> bytes);

// Adds the corrector's kind to the preset code's arbitrary-data kinds.
void InstallThreeWayPresets();

}  // namespace threeway
