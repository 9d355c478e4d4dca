// What the preset formats need of a filter's freehand curves: the `custom` XML element of a
// curve parameter, the curves an XML preset carried, and the curve blocks of legacy binary
// presets. The preset machinery calls these; they find the curve controls by identifier or
// host index and work on their current values.
#pragma once

#include <cstdint>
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

// For PresetFilterHooks::SaveSpecialPresetParam: writes the `custom` element when the record
// is a freehand curve parameter with a value; false (nothing written) otherwise.
bool SaveFreehandCurvePresetParam(FilterShell& shell, const krv::presets::ControlData& record, XML::Output& out);

// After an XML preset has been read and checked: each collected curve replaces the leading
// entries of the curve control of its "ID" (curves without one are passed over) and marks
// it changed. Answers how many were stored.
int ApplyFreehandCurves(FilterShell& shell, const std::vector<CurveXml>& curves);

// Legacy binary presets, only where the host has arbitrary-data parameters and custom
// effect-pane interfaces. Making appends one block per curve parameter (host index 2 on)
// and answers 0, or the stream's error at the first curve that could not be written.
int32_t MakeFreehandBlockList(FilterShell& shell, std::vector<krv::presets::PresetBlock>& blocks);
// Storing reads each curve block into the control of its identifier: every curve for load
// kind 0, only the pixel chooser's for kind 1. Answers how many were stored.
int StoreFreehandBlockList(FilterShell& shell, const std::vector<krv::presets::PresetBlock>& blocks, int32_t loadKind);

}  // namespace freehand
