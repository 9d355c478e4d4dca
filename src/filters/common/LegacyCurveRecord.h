// The 1044-byte sequence-data record in which an older generation of the freehand-curve
// filters ("KRV Split 2", "KRV Alpha Map") kept the curve: a word that is not read, the 257
// floats of the curve in either byte order, and twelve bytes that are not read. A filter that
// finds one renders with its curve until a change or a click moves it into the curve control.
#pragma once

#include <cstdint>

class FilterShell;
struct GraphData;

namespace legacycurve {

inline constexpr int kLegacyRecordSize = 1044;

// The host keeps the curve as the control's arbitrary data and shows the control.
bool HostHasCurveControls();

// The curve of a legacy record: the handle's data when it is exactly a record's size.
bool LegacyCurve(const char* data, uint64_t size, GraphData& curve);

// Moves a legacy record's curve into the freehand control `curveID` (marked changed) and makes
// the sequence data current. Without sequence data it only says so on standard output.
void ConvertLegacySequenceData(FilterShell& filter, uint32_t curveID);

// The curve to render with: the legacy record's while the sequence data is one, else the
// control's (`defaultShape` where the filter has no such control). False when the sequence
// data cannot be locked.
bool ChooseCurve(FilterShell& filter, uint32_t curveID, int32_t defaultShape, GraphData& curve);

}  // namespace legacycurve
