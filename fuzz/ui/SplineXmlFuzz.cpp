// Any bytes as an XML preset's "freehandCurve" element applied to a spline curve: the value
// has 256 finite samples and the two default points whatever the element held.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "params/curve/CurveXmlForm.h"
#include "platform/xml/XmlHandler.h"
#include "platform/xml/XmlInput.h"
#include "platform/xml/XmlStreams.h"
#include "ui/spline/SplineData.h"

namespace {

void Trap(bool condition) {
  if (!condition) __builtin_trap();
}

// The collector arrives through the context pointer and adds its own handlers, so the children of
// a "custom" element go straight into the object that the fuzz entry inspects afterwards.
void HandleCustom(XML::Element& element, void* context) {
  XML::HandlerArrayHelper handlers(50);
  static_cast<freehand::CurveXmlCollector*>(context)->AddHandler(handlers);
  element.Process(handlers.GetFinalPreppedHandlerArray(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  freehand::CurveXmlCollector collector;
  const std::string document(reinterpret_cast<const char*>(data), size);
  XML::MemoryInputStream stream(document.data(), document.size());
  const XML::Handler table[] = {XML::Handler("custom", HandleCustom, &collector), XML::Handler::END};
  // The collector lives outside the try block, so curves gathered before a parse error are still
  // checked below.
  try {
    XML::Input input(stream);
    input.Process(table, nullptr);
  } catch (const XML::ParseException&) {
  }
  const SplineGraphData fresh = SplineGraphData::Default();
  for (const freehand::CurveXml& curve : collector.Curves()) {
    // The count is checked before it serves as the end of the pointer range copied into the
    // vector.
    Trap(curve.StoredPoints() <= static_cast<size_t>(kSplineSamples));
    SplineGraphData value = spline::FromPresetValues(std::vector<float>(curve.points, curve.points + curve.StoredPoints()));
    for (float v : value.values) Trap(std::isfinite(v));
    Trap(std::memcmp(value.points, fresh.points, sizeof fresh.points) == 0 && value.PointsAreSound());
    // Samples the preset did not supply must equal the default curve's. With 10 stored points, the
    // loop compares samples 10 to 255.
    for (size_t i = curve.StoredPoints(); i < static_cast<size_t>(kSplineSamples); ++i)
      Trap(value.values[i] == fresh.values[i]);
    // Comes after the comparisons because it takes the value by reference and may change it.
    spline::InterpolateCtrlPoints(value);
  }
  return 0;
}
