// Any bytes as an XML preset's curve element: at most 256 points are kept, applied to a
// freehand curve they lie within 0..1, and a curve written back and read again keeps them to
// 6 significant digits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "params/curve/CurveXmlForm.h"
#include "platform/xml/XmlHandler.h"
#include "platform/xml/XmlInput.h"
#include "platform/xml/XmlOutput.h"
#include "platform/xml/XmlStreams.h"

namespace {

void Trap(bool condition) {
  if (!condition) __builtin_trap();
}

// The context is the collector that Read put in its table; the collector's own handlers then run
// on what lies inside the custom element.
void HandleCustom(XML::Element& element, void* context) {
  XML::HandlerArrayHelper handlers(50);
  static_cast<freehand::CurveXmlCollector*>(context)->AddHandler(handlers);
  element.Process(handlers.GetFinalPreppedHandlerArray(), nullptr);
}

// Returns false when the parser throws. Nothing is taken back out of the collector then, so a
// broken document can still leave curves in it.
bool Read(const std::string& document, freehand::CurveXmlCollector& collector) {
  XML::MemoryInputStream stream(document.data(), document.size());
  const XML::Handler table[] = {XML::Handler("custom", HandleCustom, &collector), XML::Handler::END};
  try {
    XML::Input input(stream);
    input.Process(table, nullptr);
  } catch (const XML::ParseException&) {
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  freehand::CurveXmlCollector collector;
  // Arbitrary bytes may well fail to parse, so the result is not tested; whatever was collected is
  // checked below.
  Read(std::string(reinterpret_cast<const char*>(data), size), collector);
  Trap(collector.Curves().size() <= freehand::CurveXmlCollector::kMostCurves);
  for (const freehand::CurveXml& curve : collector.Curves()) {
    Trap(curve.StoredPoints() <= kGraphEntries);
    GraphData applied;
    applied.Init(0);
    curve.ApplyTo(applied);
    for (float value : applied.mData) Trap(value >= 0.0f && value <= 1.0f);

    XML::StringOutputStream out;
    XML::Output writer(out);
    freehand::WriteCurveXml(writer, curve.identifier, applied);
    Trap(writer.Good());
    const std::string& document = out.Text();
    freehand::CurveXmlCollector again;
    Trap(Read(document, again) && again.Curves().size() == 1);
    const freehand::CurveXml& back = again.Curves()[0];
    Trap(back.identifier == curve.identifier && back.version == 1 && back.numPoints == kGraphEntries);
    Trap(back.pointCount == kGraphEntries);
    // Rounding to 6 significant digits is off by at most 5e-6 of the value; 5.01e-6 leaves room
    // for float arithmetic, and 1e-37 keeps the bound above zero for a sample of 0. For example
    // 0.1234567 written as 0.123457 is off by 3e-7, within the 6.2e-7 allowed.
    for (int i = 0; i < kGraphEntries; ++i)
      Trap(std::fabs(back.points[i] - applied.mData[i]) <= 5.01e-6f * applied.mData[i] + 1e-37f);
  }
  return 0;
}
