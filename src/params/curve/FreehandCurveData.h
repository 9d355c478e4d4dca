// The freehand curve as an arbitrary-data value: a handle of 1028 bytes holding one
// GraphData. Handles are measured before they are read: one shorter than that counts as no
// value. Values that come from outside (flattened projects, streams) are limited to 0..1.
#pragma once

#include <cstdint>

#include "params/curve/ArbitraryDataHandler.h"
#include "params/curve/GraphData.h"

class Stream;
namespace XML {
class Output;
}

class FreehandCurveData : public ArbitraryDataHandler {
 public:
  explicit FreehandCurveData(int32_t defaultShape) : mDefaultShape(defaultShape) {}

  int32_t GetDefaultShape() const { return mDefaultShape; }

  PF_Err CreateDefaultArb(PF_ArbitraryH* out, ArbHandles& handles) override;
  PF_Err CreateUninitializedArb(PF_ArbitraryH* out, ArbHandles& handles) override;
  PF_Err FlatSize(PF_ArbParamsExtra& request, ArbHandles& handles) override;
  PF_Err Flatten(PF_ArbParamsExtra& request, ArbHandles& handles) override;
  PF_Err UnFlatten(PF_ArbParamsExtra& request, ArbHandles& handles) override;
  PF_Err Interpolate(double t, PF_ArbitraryH left, PF_ArbitraryH right, PF_ArbitraryH* result,
                     ArbHandles& handles) override;
  PF_Err Compare(PF_ArbitraryH a, PF_ArbitraryH b, int32_t* result, ArbHandles& handles) override;

  // The curve of a value handle; false (curve untouched) for no handle, a short one or a
  // failed lock.
  static bool LoadCurve(ArbHandles& handles, PF_ArbitraryH value, GraphData& curve);
  // Writes entries 0 to 255 (and the guard when asked) into a value handle; false when it
  // cannot be had.
  static bool StoreCurve(ArbHandles& handles, PF_ArbitraryH value, const GraphData& curve, bool withGuard);

  // The stored forms of a value handle. Writing a missing value writes nothing: the stream
  // gets -36 and the XML writer answers false. ReadValue answers 0 when the curve was read
  // and stored (the parameter changed), otherwise the error, the value untouched.
  static int32_t WriteValue(Stream& stream, ArbHandles& handles, PF_ArbitraryH value);
  static int32_t ReadValue(Stream& stream, ArbHandles& handles, PF_ArbitraryH value);
  static bool WriteValueXml(XML::Output& out, int32_t identifier, ArbHandles& handles, PF_ArbitraryH value);

 protected:
  // A new default value: the control records it as its parameter's default.
  virtual void RecordDefault(PF_ArbitraryH) {}

 private:
  int32_t mDefaultShape;
};
