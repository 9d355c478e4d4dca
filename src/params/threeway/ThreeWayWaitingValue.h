// A corrector value read from an XML preset, waiting in its preset record until the whole
// preset has been read and checked: the mark "3WX1", the element's "ID" and the 84-byte flat
// record, all big-endian.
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

// The handler of a "threewaycorrector" element inside a parameter's "custom" element: its
// context is the preset record being read, whose customData receives the waiting value.
void ReadWaitingValue(XML::Element& element, void* context);

}  // namespace threeway
