// "KRV Alpha Map": the layer's alpha remapped through a triangular tent, a smooth tent or a
// drawn curve ("Curve Shape") scaled by "Output Level", colours untouched, then mixed back
// with the source through the pixel chooser and "Mix with Original". The curve is an
// arbitrary-data parameter, so the filter works only where the host has such controls.
// Projects of an older generation kept the curve in a 1044-byte sequence-data record, which
// the filter renders with until a change or a click moves it into "Curve Shape".
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/LegacyCurveRecord.h"
#include "filters/image/common/ImageFamilyFilter.h"

namespace AlphaMapFilterNS {

inline constexpr int32_t kFilterID = 250;

inline constexpr uint32_t kAlphaMapID = 0x71008D;
inline constexpr uint32_t kCurveShapeID = 0x71008E;
inline constexpr uint32_t kOutputLevelID = 0x71008F;

inline constexpr const char kUnsupportedHostMessage[] = "Alpha Map is not currently supported on this host.\n";

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class AlphaMapFilter : public ImageFamilyFilter {
 public:
  AlphaMapFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The legacy record stays in the sequence data until it is converted.
  bool CanReadVersion1SequenceData() override { return false; }
  bool DiscardLegacySequenceData() override { return false; }
  int GetLegacySeqDataLength() override { return legacycurve::kLegacyRecordSize; }
  // Moves a legacy record's curve into "Curve Shape" and makes the sequence data current.
  void ConvertLegacySequenceData() override;
};

}  // namespace AlphaMapFilterNS
