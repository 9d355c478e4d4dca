// Any bytes as an XML preset's three-way element: what is read holds only finite floats, and
// a value written back and read again keeps its identifier and flags exactly and its floats
// to six significant digits. The bytes read as a whole preset leave only sound values waiting.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "params/threeway/ThreeWayWaitingValue.h"
#include "params/threeway/ThreeWayXmlForm.h"
#include "platform/presets/PresetFilterHooks.h"
#include "platform/presets/XmlPreset.h"
#include "platform/xml/XmlHandler.h"
#include "platform/xml/XmlInput.h"
#include "platform/xml/XmlOutput.h"
#include "platform/xml/XmlStreams.h"

namespace {

constexpr size_t kMostElements = 64;

void Trap(bool condition) {
  if (!condition) __builtin_trap();
}

void HandleElement(XML::Element& element, void* context) {
  auto& found = *static_cast<std::vector<threeway::ThreeWayXml>*>(context);
  threeway::ThreeWayXml read;
  threeway::ReadThreeWayXml(element, read);
  if (found.size() < kMostElements) found.push_back(read);
}

void HandleCustom(XML::Element& element, void* context) {
  const XML::Handler table[] = {XML::Handler(threeway::kXmlElementName, HandleElement, context), XML::Handler::END};
  element.Process(table, nullptr);
}

bool Read(const std::string& document, std::vector<threeway::ThreeWayXml>& found) {
  XML::MemoryInputStream stream(document.data(), document.size());
  const XML::Handler table[] = {XML::Handler("custom", HandleCustom, &found), XML::Handler::END};
  try {
    XML::Input input(stream);
    input.Process(table, nullptr);
  } catch (const XML::ParseException&) {
    return false;
  }
  return true;
}

// A filter whose presets carry corrector values, as the shell's hooks offer them.
class CorrectorPresets : public krv::presets::PresetFilterHooks {
 public:
  void AddXMLPresetHandlers(XML::HandlerArrayHelper& handlers) const override {
    handlers.AddHandler(XML::Handler(threeway::kXmlElementName, threeway::ReadWaitingValue));
  }
};

// The bytes as a whole preset: every corrector value waiting in a record decodes to a record
// of finite floats without fine offsets.
void ReadAsPreset(const uint8_t* data, size_t size) {
  const CorrectorPresets hooks;
  krv::presets::PresetRecordSet preset;
  if (krv::presets::ReadXmlPreset(std::span<const uint8_t>(data, size), hooks, preset) != krv::presets::kPresetNoError)
    return;
  for (const auto& record : preset.Records()) {
    if (record.customData.empty()) continue;
    const std::optional<threeway::ThreeWayXml> waiting = threeway::DecodeWaitingValue(record.customData);
    Trap(waiting.has_value());
    for (int i = 0; i < 9; ++i) Trap(std::isfinite(*waiting->data.Floats(i)));
    for (int i = 0; i < 3; ++i) Trap(*waiting->data.Fines(i) == 0.0f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<threeway::ThreeWayXml> found;
  Read(std::string(reinterpret_cast<const char*>(data), size), found);
  ReadAsPreset(data, size);
  for (const threeway::ThreeWayXml& element : found) {
    const ThreeWayData& read = element.data;
    for (int i = 0; i < 9; ++i) Trap(std::isfinite(*read.Floats(i)));
    for (int i = 0; i < 3; ++i) Trap(*read.Fines(i) == 0.0f);

    XML::StringOutputStream out;
    XML::Output writer(out);
    threeway::WriteThreeWayXml(writer, element.identifier, read);
    Trap(writer.Good());
    std::vector<threeway::ThreeWayXml> again;
    Trap(Read(out.Text(), again) && again.size() == 1);
    const ThreeWayData& back = again[0].data;
    Trap(again[0].identifier == element.identifier);
    for (int i = 0; i < 6; ++i) Trap(*back.Flags(i) == *read.Flags(i));
    for (int i = 0; i < 9; ++i) {
      const double expected = *read.Floats(i);
      Trap(std::fabs(*back.Floats(i) - expected) <= 1e-5 * std::fabs(expected) + 1e-37);
    }
  }
  return 0;
}
