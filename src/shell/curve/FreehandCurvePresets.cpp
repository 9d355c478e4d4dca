/*
 * Moves curves between controls and preset records in two byte forms. SerializeCurve writes the
 * control's stream form into a byte vector. For XML, the element handler packs the parsed curve
 * behind a four-byte mark into the record's custom data. ApplyCurve later tries that marked form
 * first and treats other bytes as a stream, so one hook serves both kinds of preset. Installing
 * the hooks connects these functions to the preset code.
 */
#include "shell/curve/FreehandCurvePresets.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "compat/MemoryHandles.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"
#include "platform/xml/XmlHandler.h"
#include "shell/FilterShell.h"
#include "shell/curve/CurveElementControl.h"
#include "shell/curve/FreehandCurveControl.h"
#include "shell/presets/FreehandCurvePresets.h"

namespace freehand {

namespace {

constexpr int64_t kBlockIncrement = 8192;
// Starts the record's form of an XML curve; a curve's stream form starts with its version 1.
// The mark is followed by the element's "ID", the point count and the points.
constexpr uint8_t kXmlFormMark[4] = {'F', 'H', 'X', '2'};
constexpr size_t kXmlFormHeader = sizeof kXmlFormMark + 8;

// Most significant byte first, whatever the machine's own order: the float 1.0 has the bits
// 0x3F800000 and is appended as 3F 80 00 00.
void PutBigEndian(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetBigEndian(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
}

// The two outputs are assigned only on success; a missing control, a write error or an empty
// handle gives false and leaves them as they were.
bool SerializeCurve(FilterShell& shell, long hostIndex, int32_t& identifier, std::vector<uint8_t>& curve) {
  auto* control = dynamic_cast<FreehandCurveControl*>(shell.GetControlByHostIndex(hostIndex));
  if (control == nullptr) return false;
  Handle handle = nullptr;
  int32_t error = 0;
  {
    // The inner scope destroys the stream before the handle is measured and copied. The stream
    // gets the handle's address, so the handle is read again afterwards, and it is disposed here
    // whether or not the write succeeded.
    StreamOutHandle<BigEndian> stream(&handle, kBlockIncrement);
    error = control->Write(stream);
  }
  const Size size = handle != nullptr ? GetHandleSize(handle) : 0;
  const bool written = error == 0 && size > 0;
  if (written) {
    identifier = static_cast<int32_t>(control->GetParamID());
    curve.assign(*handle, *handle + size);
  }
  if (handle != nullptr) DisposeHandle(handle);
  return written;
}

// A negative identifier means no control; without this test the cast would turn -1 into a large
// unsigned identifier.
FreehandCurveControl* FindCurveOf(FilterShell& shell, int32_t identifier) {
  return identifier < 0 ? nullptr : FindFreehandCurveControl(shell, static_cast<uint32_t>(identifier));
}

bool ApplyCurve(FilterShell& shell, int32_t identifier, std::span<const uint8_t> bytes) {
  CurveXml xml;
  if (DecodeCurveXml(bytes, xml)) {
    // An XML curve names its own control; the record that carried it does not choose. The
    // same element serves spline curves, which take the values by their own rule.
    if (xml.identifier >= 0) {
      if (auto* elementControl = dynamic_cast<CurveElementControl*>(shell.GetParamControl(uint32_t(xml.identifier))))
        return elementControl->ApplyPresetValues(xml.points, xml.StoredPoints());
    }
    FreehandCurveControl* control = FindCurveOf(shell, xml.identifier);
    if (control == nullptr) return false;
    // The edit starts from a copy of the control's current curve, and the control is marked
    // changed only once the result is stored. The stream path below needs no such call, because a
    // successful Read marks the parameter itself.
    GraphData value;
    control->CopyGraphData(value);
    xml.ApplyTo(value);
    if (!control->StoreGraphData(value)) return false;
    control->MarkAsChanged();
    return true;
  }
  FreehandCurveControl* control = FindCurveOf(shell, identifier);
  if (control == nullptr) return false;
  StreamInPointer<BigEndian> stream(bytes.data(), static_cast<int64_t>(bytes.size()));
  return control->Read(stream) == 0;
}

// The element's context is the record being read: the curve waits in its custom data.
void HandleFreehandCurveElement(XML::Element& element, void* context) {
  CurveXml curve;
  ReadCurveXml(element, curve);
  static_cast<krv::presets::ControlData*>(context)->customData = EncodeCurveXml(curve);
}

void AddXmlHandlers(XML::HandlerArrayHelper& handlers) {
  handlers.AddHandler(XML::Handler("freehandCurve", HandleFreehandCurveElement));
}

}  // namespace

FreehandCurveControl* FindFreehandCurveControl(FilterShell& shell, uint32_t identifier) {
  return dynamic_cast<FreehandCurveControl*>(shell.GetParamControl(identifier));
}

// The spline control is tried before the freehand one, in the same order as ApplyCurve, so an
// identifier finds the same kind of control on saving and loading.
bool SaveFreehandCurvePresetParam(FilterShell& shell, const krv::presets::ControlData& record, XML::Output& out) {
  if (record.identifier >= 0) {
    if (auto* elementControl = dynamic_cast<CurveElementControl*>(shell.GetParamControl(uint32_t(record.identifier))))
      return elementControl->Write(out);
  }
  FreehandCurveControl* control = FindCurveOf(shell, record.identifier);
  return control != nullptr && control->Write(out);
}

std::vector<uint8_t> EncodeCurveXml(const CurveXml& curve) {
  std::vector<uint8_t> bytes(std::begin(kXmlFormMark), std::end(kXmlFormMark));
  const size_t count = curve.StoredPoints();
  PutBigEndian(bytes, static_cast<uint32_t>(curve.identifier));
  PutBigEndian(bytes, static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i) PutBigEndian(bytes, std::bit_cast<uint32_t>(curve.points[i]));
  return bytes;
}

// The header takes 12 bytes: mark, identifier at offset 4 and count at offset 8. The total must
// match exactly, so two points need 12 + 8 = 20 bytes. Checking the count against kGraphEntries
// first keeps the loop within the points array, and a rejected input leaves the curve untouched.
bool DecodeCurveXml(std::span<const uint8_t> bytes, CurveXml& curve) {
  if (bytes.size() < kXmlFormHeader || std::memcmp(bytes.data(), kXmlFormMark, sizeof kXmlFormMark) != 0)
    return false;
  const uint32_t count = GetBigEndian(bytes.data() + 8);
  if (count > kGraphEntries || bytes.size() != kXmlFormHeader + 4 * size_t{count}) return false;
  curve.identifier = static_cast<int32_t>(GetBigEndian(bytes.data() + 4));
  curve.pointCount = count;
  for (uint32_t i = 0; i < count; ++i) {
    const float value = std::bit_cast<float>(GetBigEndian(bytes.data() + kXmlFormHeader + 4 * i));
    curve.points[i] = value;  // limited by the rule of the control it is applied to
  }
  return true;
}

void InstallFreehandCurvePresets() {
  InstallFreehandCurvePresetHooks(
      FreehandCurvePresetHooks{&SerializeCurve, &ApplyCurve, &SaveFreehandCurvePresetParam, &AddXmlHandlers});
}

}  // namespace freehand
