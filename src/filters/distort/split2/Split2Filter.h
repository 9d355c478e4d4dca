// "KRV Split 2": a tear along the segment from Point A to Point B whose opening follows a
// freehand curve ("Curve Shape"), each side by its own split. The curve is an arbitrary-data
// parameter, so the filter works only where the host has such controls. Projects of an older
// generation kept the curve in a 1044-byte sequence-data record, which the filter renders
// with until a change or a click moves it into "Curve Shape".
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/LegacyCurveRecord.h"
#include "filters/distort/common/DistortFilter.h"

namespace Split2FilterNS {

inline constexpr int32_t kFilterID = 238;

inline constexpr uint32_t kPointAID = 0x8E0063;  // Y under the next identifier
inline constexpr uint32_t kPointBID = 0x8E0065;
inline constexpr uint32_t kSplit1ID = 0x8E0067;
inline constexpr uint32_t kSplit2ID = 0x8E0069;
inline constexpr uint32_t kCurveShapeID = 0x8E006B;

inline constexpr const char kUnsupportedHostMessage[] = "Split2 is not currently supported on this host.\n";

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class Split2Filter : public DistortFilter {
 public:
  Split2Filter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The legacy record stays in the sequence data until it is converted.
  bool CanReadVersion1SequenceData() override { return false; }
  bool DiscardLegacySequenceData() override { return false; }
  int GetLegacySeqDataLength() override { return legacycurve::kLegacyRecordSize; }
  // Moves a legacy record's curve into "Curve Shape" and makes the sequence data current.
  void ConvertLegacySequenceData() override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;
};

}  // namespace Split2FilterNS
