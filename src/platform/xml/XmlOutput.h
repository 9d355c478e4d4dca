#pragma once
// Writes the suite's XML documents: the declaration, one element per line indented by tabs,
// leaf elements on one line. Text that the reader could not read back is made writable
// (XmlSafeText.h). A failed write is remembered: Good() and EndDocument() report it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlStreams.h"

namespace XML {

class Output {
 public:
  enum Mode { kBlock = 0, kInline = 1 };

  explicit Output(OutputStream& stream) : mStream(stream) {}

  void BeginDocument(const char* version, const char* encoding, bool standalone);
  // Writes nothing; true when every write of the document succeeded and every element ended.
  bool EndDocument();

  // The name pointer is kept until the element ends.
  void BeginElement(const char* name, Mode mode = kBlock);
  void BeginElementAttrs(const char* name);
  void WriteAttr(const char* name, const char* text);
  void WriteAttr(const char* name, int value);
  void EndAttrs(Mode mode = kBlock);
  void EndElement(Mode mode = kBlock);

  void WriteElement(const char* name, const char* value);
  void WriteElement(const char* name, const std::string& value);
  void WriteElement(const char* name, const unsigned char* pascalText);
  void WriteElement(const char* name, bool value);
  void WriteElement(const char* name, int value);
  void WriteElement(const char* name, double value, int digits);

  bool Good() const { return mGood; }
  int Depth() const { return static_cast<int>(mNames.size()); }

 private:
  void Write(std::string_view bytes);
  void WriteName(const char* name);
  void WriteText(std::string_view text);
  void Indent(size_t depth);

  OutputStream& mStream;
  std::vector<const char*> mNames;
  bool mGood = true;
};

}  // namespace XML
