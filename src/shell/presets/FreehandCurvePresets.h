// What presets need of the freehand curve control, which installs these at start-up. The
// control owns its serialised form; presets only carry it: a `freehandCurve` element inside
// `custom` in XML presets, and type-3 blocks (the parameter identifier, big-endian, then the
// curve's bytes) in legacy binary presets. Without an installed control presets keep no
// curves, and curves met in files are read past and never applied.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/presets/PresetRecords.h"

class FilterShell;
namespace XML {
class HandlerArrayHelper;
class Output;
}  // namespace XML

struct FreehandCurvePresetHooks {
  // The serialised curve of the parameter at a host index when its control is a freehand
  // curve control; false for any other parameter.
  bool (*serializeCurve)(FilterShell& shell, long hostIndex, int32_t& identifier, std::vector<uint8_t>& curve) = nullptr;
  // Checks the serialised curve whole and only then gives it to its control: the identifier's
  // for a stream form, the one its own "ID" names for an XML element's form. False (the control
  // unchanged) when it does not parse or there is no such freehand curve control.
  bool (*applyCurve)(FilterShell& shell, int32_t identifier, std::span<const uint8_t> curve) = nullptr;
  // Writes the record's `custom` element when its control is a freehand curve control.
  bool (*writeXmlCustom)(FilterShell& shell, const krv::presets::ControlData& record, XML::Output& out) = nullptr;
  // Adds the handler of the `freehandCurve` element; its context is the record being read,
  // into whose customData it puts the curve's serialised form (nothing is applied then).
  void (*addXmlHandlers)(XML::HandlerArrayHelper& handlers) = nullptr;
};

void InstallFreehandCurvePresetHooks(const FreehandCurvePresetHooks& hooks);
const FreehandCurvePresetHooks& GetFreehandCurvePresetHooks();

// The type of the binary preset blocks that carry freehand curves.
inline constexpr uint32_t kFreehandCurveBlockTag = 3;

// The preset's freehand blocks: one per freehand curve control among the host parameters
// (when the host supports arbitrary data and custom interfaces).
void MakeFreehandBlockList(FilterShell& shell, std::vector<krv::presets::PresetBlock>& blocks);
// Applies the curves of stored blocks for a load kind (0 whole filter; 1 pixel chooser,
// whose one curve is 0x610026); blocks too short for an identifier are skipped.
void StoreFreehandBlockList(FilterShell& shell, const std::vector<krv::presets::PresetBlock>& blocks, int32_t loadKind);
