/*
 * Turns the property list into a map from number text to file name, and looks names up in it.
 * Parsing runs through nested handlers, plist then dict then entries, which all receive the same
 * DictionaryReader as their context. Keys and values arrive as separate elements, so the reader
 * carries the key from one callback to the next.
 */
#include "platform/pictures/PictureNameMap.h"

#include <vector>

#include "platform/files/RegularFile.h"
#include "platform/xml/XmlInput.h"

namespace {

// Long enough for any decimal resource number and any file name of the folder.
constexpr size_t kValueCapacity = 256;

struct DictionaryReader {
  PictureNameMap map;
  // Holds a key until the next value takes or clears it; a second key in a row replaces it.
  std::optional<std::string> pendingKey;
};

std::string ReadText(XML::Element& element) {
  char buffer[kValueCapacity];
  const size_t length = element.ReadData(buffer, sizeof buffer);
  return std::string(buffer, length);
}

void OnKey(XML::Element& element, void* context) {
  static_cast<DictionaryReader*>(context)->pendingKey = ReadText(element);
}

void OnString(XML::Element& element, void* context) {
  auto* reader = static_cast<DictionaryReader*>(context);
  const std::string value = ReadText(element);
  // emplace leaves an existing entry alone, so the first string given for a number wins.
  if (reader->pendingKey) reader->map.emplace(*reader->pendingKey, value);
  reader->pendingKey.reset();
}

// Any other value ends the pairing of the key before it.
void OnOtherValue(XML::Element&, void* context) { static_cast<DictionaryReader*>(context)->pendingKey.reset(); }

void OnDictionary(XML::Element& element, void* context) {
  static const XML::Handler kEntries[] = {
      XML::Handler("key", OnKey),          XML::Handler("string", OnString),
      XML::Handler("integer", OnOtherValue), XML::Handler("real", OnOtherValue),
      XML::Handler("true", OnOtherValue),  XML::Handler("false", OnOtherValue),
      XML::Handler("data", OnOtherValue),  XML::Handler("date", OnOtherValue),
      XML::Handler("array", OnOtherValue), XML::Handler("dict", OnOtherValue),
      XML::Handler::END,
  };
  // A dict met at this level is a value, not another set of entries: it goes to OnOtherValue,
  // which only clears the key.
  element.Process(kEntries, context);
}

void OnPropertyList(XML::Element& element, void* context) {
  static const XML::Handler kTop[] = {XML::Handler("dict", OnDictionary), XML::Handler::END};
  element.Process(kTop, context);
}

}  // namespace

std::optional<PictureNameMap> ReadPictureNameMap(const char* text, size_t size) {
  if (text == nullptr) return std::nullopt;
  DictionaryReader reader;
  XML::MemoryInputStream stream(text, size);
  try {
    XML::Input input(stream);
    static const XML::Handler kDocument[] = {XML::Handler("plist", OnPropertyList), XML::Handler::END};
    input.Process(kDocument, &reader);
  } catch (const XML::ParseException&) {
    // Pairs read before the error are discarded with the reader, so callers never see a partial
    // map.
    return std::nullopt;
  }
  // A member is not moved implicitly on return; without std::move the whole map would be copied.
  return std::move(reader.map);
}

std::optional<PictureNameMap> LoadPictureNameMap(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, kMaxPictureNameMapBytes, bytes)) return std::nullopt;
  return ReadPictureNameMap(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::optional<std::string> PictureFileName(const PictureNameMap& map, int16_t resourceNumber) {
  // Keys are compared as text: -5 looks for "-5", and a key written "007" is not found for 7.
  const auto found = map.find(std::to_string(resourceNumber));
  if (found == map.end()) return std::nullopt;
  const std::string& name = found->second;
  // The name is appended to the folder path, so it must stay one component; an embedded null would
  // cut the path short when used as a C string.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  return name;
}
