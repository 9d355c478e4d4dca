/*
 * Packs a value read from a preset into 92 bytes and unpacks it again. ReadWaitingValue parses the
 * element and leaves the encoded bytes in the preset record, from which DecodeWaitingValue can
 * later rebuild the identifier and the data.
 */
#include "params/threeway/ThreeWayWaitingValue.h"

#include "platform/presets/PresetRecords.h"

namespace threeway {

namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kEncodedSize = kHeaderSize + ThreeWayData::kFlatSize;

void PutBigEndian(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetBigEndian(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
}

}  // namespace

std::vector<uint8_t> EncodeWaitingValue(const ThreeWayXml& read) {
  std::vector<uint8_t> bytes;
  PutBigEndian(bytes, kWaitingValueMark);
  PutBigEndian(bytes, static_cast<uint32_t>(read.identifier));
  // Flatten writes in place, so the buffer must have its full size first. The added bytes are zero
  // and carry no marker, so they would decode to the default record.
  bytes.resize(kEncodedSize);
  read.data.Flatten(bytes.data() + kHeaderSize, ThreeWayData::kFlatSize);
  return bytes;
}

std::optional<ThreeWayXml> DecodeWaitingValue(std::span<const uint8_t> bytes) {
  // The size is tested first, so the four mark bytes are known to exist when they are read.
  if (bytes.size() != kEncodedSize || GetBigEndian(bytes.data()) != kWaitingValueMark) return std::nullopt;
  ThreeWayXml read;
  read.identifier = static_cast<int32_t>(GetBigEndian(bytes.data() + 4));
  read.data = ThreeWayData::FromFlat(bytes.data() + kHeaderSize, ThreeWayData::kFlatSize);
  return read;
}

void ReadWaitingValue(XML::Element& element, void* context) {
  ThreeWayXml read;
  ReadThreeWayXml(element, read);
  // The cast is unchecked: `context` must point to a ControlData. Any earlier customData is
  // replaced.
  static_cast<krv::presets::ControlData*>(context)->customData = EncodeWaitingValue(read);
}

}  // namespace threeway
