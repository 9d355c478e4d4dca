// The curve inside XML presets:
//   custom > freehandCurve > version (1), ID, numPoints (256), points > pt > val
// with 256 "pt" elements, entry 0 first, each value with 6 significant digits. The guard is
// not part of this form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "params/curve/GraphData.h"

namespace XML {
class Element;
class Output;
class HandlerArrayHelper;
}  // namespace XML

namespace freehand {

inline constexpr int kCurveXmlDigits = 6;

// Writes the `custom` element of one curve.
void WriteCurveXml(XML::Output& out, int32_t identifier, const GraphData& curve);

// What one "freehandCurve" element held. Absent integers are -1; "val" is 0 when absent and
// kept as read (spline curves keep values above 1); points beyond 256 are counted but dropped.
struct CurveXml {
  int32_t version = -1;
  int32_t identifier = -1;
  int32_t numPoints = -1;
  size_t pointCount = 0;
  float points[kGraphEntries] = {};

  size_t StoredPoints() const { return pointCount < kGraphEntries ? pointCount : kGraphEntries; }
  // The freehand rule: replaces entries 0 to StoredPoints() - 1 with the values limited to
  // 0..1 (NaN as 0); the rest and the guard keep their values.
  void ApplyTo(GraphData& curve) const;
};

// Reads the children of a "freehandCurve" element.
void ReadCurveXml(XML::Element& element, CurveXml& curve);

// Collects the curves of a preset while it is read; the filter applies them once the whole
// file has been read and checked. A hostile file cannot make it hold more than kMostCurves.
class CurveXmlCollector {
 public:
  static constexpr size_t kMostCurves = 1024;

  // Adds the entry for "freehandCurve" elements to a `custom` element's handler table.
  void AddHandler(XML::HandlerArrayHelper& handlers);
  const std::vector<CurveXml>& Curves() const { return mCurves; }
  void Clear() { mCurves.clear(); }

 private:
  static void sHandleXmlPreset(XML::Element& element, void* context);
  std::vector<CurveXml> mCurves;
};

}  // namespace freehand
