// Arbitrary-data values in XML presets, by the class of the control that owns them. The
// freehand curve (and the spline curve that shares its element) keeps its own hooks
// (FreehandCurvePresets.h); every other kind of arbitrary-data control installs one entry
// here at start-up. A value read from a preset waits in its record's customData, starting with
// its kind's mark, and is applied only after the whole preset has been read and checked, and
// only to a control of its kind.
#pragma once

#include <cstdint>
#include <span>

#include "platform/presets/PresetRecords.h"

class FilterShell;
namespace XML {
class Element;
class HandlerArrayHelper;
class Output;
}  // namespace XML

struct ArbitraryPresetKind {
  // The element inside a parameter's "custom" element; names the kind.
  const char* element = nullptr;
  // The first bytes of every value of this kind waiting in a record's customData.
  uint32_t mark = 0;
  // Writes the record's "custom" element when the parameter's control is of this kind.
  bool (*writeXmlCustom)(FilterShell& shell, const krv::presets::ControlData& record, XML::Output& out) = nullptr;
  // Reads the element; its context is the record being read, whose customData receives the
  // value (nothing is applied then).
  void (*readElement)(XML::Element& element, void* context) = nullptr;
  // Applies a waiting value to the control it names when that control is of this kind;
  // false otherwise (nothing changes).
  bool (*applyValue)(FilterShell& shell, std::span<const uint8_t> value) = nullptr;
};

// Adds the kind, or replaces the one installed for the same element.
void InstallArbitraryPresetKind(const ArbitraryPresetKind& kind);

// The preset code's side, covering the freehand curve too:
// writes the record's element when its control is of a kind that has one;
bool WriteArbitraryPresetParam(FilterShell& shell, const krv::presets::ControlData& record, XML::Output& out);
// adds the element handlers for a parameter's "custom" element;
void AddArbitraryPresetHandlers(XML::HandlerArrayHelper& handlers);
// applies a record's waiting value by its kind (a value without a kind's mark is a curve's).
void ApplyArbitraryPresetValue(FilterShell& shell, int32_t identifier, std::span<const uint8_t> value);

// The mark at the head of a waiting value, big-endian; 0 for fewer than four bytes.
uint32_t WaitingValueMark(std::span<const uint8_t> value);
