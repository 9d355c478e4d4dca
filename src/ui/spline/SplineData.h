// The spline curve as an arbitrary-data value: a 1268-byte handle holding one
// SplineGraphData. Records from projects keep their points only when those are sound (else
// the two default points, samples kept); non-finite samples become i / 256.
#pragma once

#include <cstdint>
#include <vector>

#include "params/curve/ArbitraryDataHandler.h"
#include "ui/spline/SplineGraphData.h"

class Stream;

namespace spline {

inline constexpr uint64_t kSplineFlatSize = sizeof(SplineGraphData);
inline constexpr uint32_t kSplineStreamVersion = 1;

class SplineData : public ArbitraryDataHandler {
 public:
  PF_Err CreateDefaultArb(PF_ArbitraryH* out, ArbHandles& handles) override;
  PF_Err FlatSize(PF_ArbParamsExtra& request, ArbHandles& handles) override;
  PF_Err Flatten(PF_ArbParamsExtra& request, ArbHandles& handles) override;
  PF_Err UnFlatten(PF_ArbParamsExtra& request, ArbHandles& handles) override;
  PF_Err Interpolate(double t, PF_ArbitraryH left, PF_ArbitraryH right, PF_ArbitraryH* result,
                     ArbHandles& handles) override;
  PF_Err Compare(PF_ArbitraryH a, PF_ArbitraryH b, int32_t* result, ArbHandles& handles) override;

  static bool LoadSpline(ArbHandles& handles, PF_ArbitraryH value, SplineGraphData& data);
  static bool StoreSpline(ArbHandles& handles, PF_ArbitraryH value, const SplineGraphData& data);

 protected:
  virtual void RecordDefault(PF_ArbitraryH) {}
};

// A stored record made safe to edit (see above).
void Sanitize(SplineGraphData& data);

// The stream form: version 1, then the 256 samples (points and useHandles are not part of
// it). Prints "SplineGraphData::Write" as the suite always has.
int32_t WriteSplineStream(Stream& stream, const SplineGraphData& data);
// Reads the samples of either form (an older one has no version word: a first word other
// than 1 is sample 0's bits). A stream already in error is not read. The samples change only
// when all 256 arrived; non-finite ones become i / 256.
int32_t ReadSplineStream(Stream& stream, SplineGraphData& data);

// The value a "freehandCurve" preset element gives a spline: the default record with the
// first 256 of the values read, a non-finite one as i / 256.
SplineGraphData FromPresetValues(const std::vector<float>& values);

}  // namespace spline
