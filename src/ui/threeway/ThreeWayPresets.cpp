/*
 * Links the corrector control to the preset code through a table of callbacks. Writing finds the
 * control by the record's identifier and lets it write its element; applying decodes the waiting
 * bytes, finds the control by the identifier inside them and hands it the record.
 */
#include "ui/threeway/ThreeWayPresets.h"

#include <optional>

#include "params/threeway/ThreeWayWaitingValue.h"
#include "platform/presets/PresetRecords.h"
#include "shell/FilterShell.h"
#include "shell/presets/ArbitraryPresetKinds.h"
#include "ui/threeway/ThreeWayCorrectorArbDataControl.h"

namespace threeway {

namespace {

ThreeWayCorrectorArbDataControl* CorrectorOf(FilterShell& shell, int32_t identifier) {
  // A negative identifier would turn into a large unsigned one in the cast below.
  if (identifier < 0) return nullptr;
  // The dynamic_cast gives null for a control of another class, and both callers answer false
  // then.
  return dynamic_cast<ThreeWayCorrectorArbDataControl*>(shell.GetParamControl(static_cast<uint32_t>(identifier)));
}

bool WriteXmlCustom(FilterShell& shell, const krv::presets::ControlData& record, XML::Output& out) {
  ThreeWayCorrectorArbDataControl* control = CorrectorOf(shell, record.identifier);
  return control != nullptr && control->Write(out);
}

bool ApplyValue(FilterShell& shell, std::span<const uint8_t> bytes) {
  const std::optional<ThreeWayXml> read = DecodeWaitingValue(bytes);
  if (!read) return false;
  ThreeWayCorrectorArbDataControl* control = CorrectorOf(shell, read->identifier);
  return control != nullptr && control->SetData(read->data);
}

}  // namespace

void InstallThreeWayPresets() {
  InstallArbitraryPresetKind(
      ArbitraryPresetKind{kXmlElementName, kWaitingValueMark, &WriteXmlCustom, &ReadWaitingValue, &ApplyValue});
}

}  // namespace threeway
