#include "ui/threeway/ThreeWayPresets.h"

#include "platform/presets/PresetRecords.h"
#include "shell/FilterShell.h"
#include "shell/presets/ArbitraryPresetKinds.h"
#include "ui/threeway/ThreeWayCorrectorArbDataControl.h"

namespace threeway {

namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kEncodedSize = kHeaderSize + ThreeWayData::kFlatSize;

void PutBigEndian(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

ThreeWayCorrectorArbDataControl* CorrectorOf(FilterShell& shell, int32_t identifier) {
  if (identifier < 0) return nullptr;
  return dynamic_cast<ThreeWayCorrectorArbDataControl*>(shell.GetParamControl(static_cast<uint32_t>(identifier)));
}

bool WriteXmlCustom(FilterShell& shell, const krv::presets::ControlData& record, XML::Output& out) {
  ThreeWayCorrectorArbDataControl* control = CorrectorOf(shell, record.identifier);
  return control != nullptr && control->Write(out);
}

void ReadElement(XML::Element& element, void* context) {
  ThreeWayXml read;
  ReadThreeWayXml(element, read);
  static_cast<krv::presets::ControlData*>(context)->customData = EncodeWaitingValue(read);
}

bool ApplyValue(FilterShell& shell, std::span<const uint8_t> bytes) {
  const std::optional<ThreeWayXml> read = DecodeWaitingValue(bytes);
  if (!read) return false;
  ThreeWayCorrectorArbDataControl* control = CorrectorOf(shell, read->identifier);
  return control != nullptr && control->SetData(read->data);
}

}  // namespace

std::vector<uint8_t> EncodeWaitingValue(const ThreeWayXml& read) {
  std::vector<uint8_t> bytes;
  PutBigEndian(bytes, kWaitingValueMark);
  PutBigEndian(bytes, static_cast<uint32_t>(read.identifier));
  bytes.resize(kEncodedSize);
  read.data.Flatten(bytes.data() + kHeaderSize, ThreeWayData::kFlatSize);
  return bytes;
}

std::optional<ThreeWayXml> DecodeWaitingValue(std::span<const uint8_t> bytes) {
  if (bytes.size() != kEncodedSize || WaitingValueMark(bytes) != kWaitingValueMark) return std::nullopt;
  ThreeWayXml read;
  read.identifier = static_cast<int32_t>(WaitingValueMark(bytes.subspan(4)));
  read.data = ThreeWayData::FromFlat(bytes.data() + kHeaderSize, ThreeWayData::kFlatSize);
  return read;
}

void InstallThreeWayPresets() {
  InstallArbitraryPresetKind(
      ArbitraryPresetKind{kXmlElementName, kWaitingValueMark, &WriteXmlCustom, &ReadElement, &ApplyValue});
}

}  // namespace threeway
