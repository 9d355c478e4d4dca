/*
 * Writes a curve as nested XML elements and reads such elements back through handler tables. While
 * reading, each nested element calls a static function whose context pointer leads to the CurveXml
 * or collector being filled. The collector only gathers curves; limiting the values waits until
 * ApplyTo copies one into a GraphData.
 */
#include "params/curve/CurveXmlForm.h"

#include <algorithm>
#include <cmath>

#include "platform/xml/XmlHandler.h"
#include "platform/xml/XmlInput.h"
#include "platform/xml/XmlOutput.h"

namespace freehand {

namespace {

void sHandleXmlPoint(XML::Element& element, void* context) {
  auto& curve = *static_cast<CurveXml*>(context);
  float value = 0.0f;
  // Kept as read: the control the element is applied to decides how values are limited.
  const XML::Handler table[] = {XML::Handler("val", value, 0.0f, 0.0f), XML::Handler::END};
  element.Process(table, nullptr);
  // The count goes on past the storage: 300 points give a pointCount of 300, while StoredPoints
  // answers 256.
  if (curve.pointCount < kGraphEntries) curve.points[curve.pointCount] = value;
  if (curve.pointCount < SIZE_MAX) ++curve.pointCount;
}

void sHandleXmlPointList(XML::Element& element, void* context) {
  auto& curve = *static_cast<CurveXml*>(context);
  // A repeated "points" element starts over at entry 0, and a shorter second list hides the
  // leftovers of the first because only pointCount entries count as stored.
  curve.pointCount = 0;
  const XML::Handler table[] = {XML::Handler("pt", sHandleXmlPoint, &curve), XML::Handler::END};
  element.Process(table, nullptr);
}

}  // namespace

void WriteCurveXml(XML::Output& out, int32_t identifier, const GraphData& curve) {
  out.BeginElement("custom");
  out.BeginElement("freehandCurve");
  out.WriteElement("version", 1);
  out.WriteElement("ID", static_cast<int>(identifier));
  out.WriteElement("numPoints", kGraphEntries);
  out.BeginElement("points");
  for (int i = 0; i < kGraphEntries; ++i) {
    out.BeginElement("pt");
    out.WriteElement("val", static_cast<double>(curve.mData[i]), kCurveXmlDigits);
    out.EndElement();
  }
  out.EndElement();
  out.EndElement();
  out.EndElement();
}

void CurveXml::ApplyTo(GraphData& curve) const {
  // NaN is tested first because std::clamp would let it through.
  for (size_t i = 0; i < StoredPoints(); ++i) curve.mData[i] = std::isnan(points[i]) ? 0.0f : std::clamp(points[i], 0.0f, 1.0f);
}

void ReadCurveXml(XML::Element& element, CurveXml& curve) {
  int version = -1, identifier = -1, numPoints = -1;
  const XML::Handler table[] = {XML::Handler("version", version, 0, 0), XML::Handler("ID", identifier, 0, 0),
                                XML::Handler("numPoints", numPoints, 0, 0),
                                XML::Handler("points", sHandleXmlPointList, &curve), XML::Handler::END};
  // Processing fills the three locals and, through the nested handlers, the points in the curve
  // itself. An element that is absent leaves its local at -1.
  element.Process(table, nullptr);
  curve.version = version;
  curve.identifier = identifier;
  curve.numPoints = numPoints;
}

void CurveXmlCollector::AddHandler(XML::HandlerArrayHelper& handlers) {
  // The table entry carries a pointer to this collector, which therefore has to stay alive and in
  // place until the reading is over.
  handlers.AddHandler(XML::Handler("freehandCurve", sHandleXmlPreset, this));
}

void CurveXmlCollector::sHandleXmlPreset(XML::Element& element, void* context) {
  auto& collector = *static_cast<CurveXmlCollector*>(context);
  CurveXml curve;
  ReadCurveXml(element, curve);
  // Once the limit is reached, further curves are still parsed but dropped, so the first 1024 are
  // the ones kept.
  if (collector.mCurves.size() < kMostCurves) collector.mCurves.push_back(curve);
}

}  // namespace freehand
