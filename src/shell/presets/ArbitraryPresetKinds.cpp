/*
 * Keeps a process-wide list of arbitrary-data kinds and routes preset values to them. Writing
 * offers a record to the curve hooks and then to each kind until one accepts, while applying picks
 * the kind by the mark at the value's head. Kinds must be installed before handlers are added, as
 * only those present then get one.
 */
#include "shell/presets/ArbitraryPresetKinds.h"

#include <cstring>
#include <vector>

#include "platform/xml/XmlHandler.h"
#include "shell/presets/FreehandCurvePresets.h"

namespace {

std::vector<ArbitraryPresetKind>& Kinds() {
  // Local to the function, so the list exists even when a kind is installed during static
  // initialisation.
  static std::vector<ArbitraryPresetKind> kinds;
  return kinds;
}

}  // namespace

void InstallArbitraryPresetKind(const ArbitraryPresetKind& kind) {
  for (ArbitraryPresetKind& installed : Kinds()) {
    if (std::strcmp(installed.element, kind.element) == 0) {
      installed = kind;
      return;
    }
  }
  Kinds().push_back(kind);
}

uint32_t WaitingValueMark(std::span<const uint8_t> value) {
  if (value.size() < 4) return 0;
  // Bytes 01 02 03 04 give 0x01020304.
  return uint32_t{value[0]} << 24 | uint32_t{value[1]} << 16 | uint32_t{value[2]} << 8 | uint32_t{value[3]};
}

bool WriteArbitraryPresetParam(FilterShell& shell, const krv::presets::ControlData& record, XML::Output& out) {
  if (record.type != krv::presets::kTypeArbitrary) return false;
  const FreehandCurvePresetHooks& curves = GetFreehandCurvePresetHooks();
  if (curves.writeXmlCustom != nullptr && curves.writeXmlCustom(shell, record, out)) return true;
  for (const ArbitraryPresetKind& kind : Kinds())
    if (kind.writeXmlCustom != nullptr && kind.writeXmlCustom(shell, record, out)) return true;
  return false;
}

void AddArbitraryPresetHandlers(XML::HandlerArrayHelper& handlers) {
  if (GetFreehandCurvePresetHooks().addXmlHandlers != nullptr) GetFreehandCurvePresetHooks().addXmlHandlers(handlers);
  for (const ArbitraryPresetKind& kind : Kinds())
    if (kind.readElement != nullptr) handlers.AddHandler(XML::Handler(kind.element, kind.readElement));
}

void ApplyArbitraryPresetValue(FilterShell& shell, int32_t identifier, std::span<const uint8_t> value) {
  const uint32_t mark = WaitingValueMark(value);
  for (const ArbitraryPresetKind& kind : Kinds()) {
    if (kind.mark != mark) continue;
    if (kind.applyValue != nullptr) kind.applyValue(shell, value);
    // The first kind with the mark ends the search even if it applied nothing, so a marked value
    // never reaches the curve hook.
    return;
  }
  const FreehandCurvePresetHooks& curves = GetFreehandCurvePresetHooks();
  if (curves.applyCurve != nullptr) curves.applyCurve(shell, identifier, value);
}
