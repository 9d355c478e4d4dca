// The freehand curve's side of presets: the control installs the preset hooks that carry its
// curves (shell/presets/FreehandCurvePresets.h). Legacy binary presets carry a curve's stream
// form; XML presets a `freehandCurve` element, kept in the record as its own small form until
// the whole file has been read and checked, then applied over the control's current curve.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "params/curve/CurveXmlForm.h"
#include "platform/presets/PresetRecords.h"

class FilterShell;
class FreehandCurveControl;
namespace XML {
class Output;
}

namespace freehand {

// The identifier whose curve a load of kind 1 (pixel chooser) takes from a legacy block.
inline constexpr int32_t kPixelChooserCurveID = 0x610026;

// The freehand curve control of a parameter identifier, or null.
FreehandCurveControl* FindFreehandCurveControl(FilterShell& shell, uint32_t identifier);

// Writes the `custom` element when the record is a freehand curve parameter with a value;
// false (nothing written) otherwise.
bool SaveFreehandCurvePresetParam(FilterShell& shell, const krv::presets::ControlData& record, XML::Output& out);

// The curve of an XML element as the record keeps it, and back; false for bytes that are not
// that form.
std::vector<uint8_t> EncodeCurveXml(const CurveXml& curve);
bool DecodeCurveXml(std::span<const uint8_t> bytes, CurveXml& curve);

// The hooks presets call, installed at start-up.
void InstallFreehandCurvePresets();

}  // namespace freehand
