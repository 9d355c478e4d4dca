/*
 * Builds a document front to back by sending small pieces to the stream through Write. A stack of
 * open element names drives both the indentation and the end tags, so begin and end calls must
 * pair up. Attributes go between BeginElementAttrs and EndAttrs. The typed WriteElement overloads
 * turn their value into text and end in the string overload, which writes a whole leaf.
 */
#include "platform/xml/XmlOutput.h"

#include <limits>

#include "platform/xml/XmlNumber.h"
#include "platform/xml/XmlSafeText.h"

namespace XML {

void Output::Write(std::string_view bytes) {
  // After the first failure nothing more is written: the document is lost either way, and a
  // later short write must not make a torn file look whole.
  while (mGood && !bytes.empty()) {
    // The stream takes a 32-bit count, so longer text goes out in several pieces.
    size_t chunk = bytes.size() < static_cast<size_t>(std::numeric_limits<int32_t>::max())
                       ? bytes.size()
                       : static_cast<size_t>(std::numeric_limits<int32_t>::max());
    int32_t written = mStream.write(bytes.data(), static_cast<int32_t>(chunk));
    // A short write counts as a failure; the remainder is not retried.
    if (written != static_cast<int32_t>(chunk)) mGood = false;
    bytes.remove_prefix(chunk);
  }
}

// Names go out as they stand, without the MakeWritable step that text and attribute values get, so
// the caller must pass valid names.
void Output::WriteName(const char* name) { Write(name ? std::string_view(name) : std::string_view()); }

void Output::WriteText(std::string_view text) { Write(MakeWritable(text, TextPlace::kElementText)); }

void Output::Indent(size_t depth) { Write(std::string(depth, '\t')); }

void Output::BeginDocument(const char* version, const char* encoding, bool standalone) {
  Write("<?xml version=\"");
  Write(MakeWritable(version, TextPlace::kAttributeValue));
  Write("\" encoding=\"");
  Write(MakeWritable(encoding, TextPlace::kAttributeValue));
  Write("\" standalone=\"");
  Write(standalone ? "yes" : "no");
  Write("\"?>\n");
}

bool Output::EndDocument() { return mGood && mNames.empty(); }

void Output::BeginElement(const char* name, Mode mode) {
  BeginElementAttrs(name);
  EndAttrs(mode);
}

void Output::BeginElementAttrs(const char* name) {
  // Indents before the push, so the depth is the number of open ancestors: 0 for the root, 1 for
  // its children.
  Indent(mNames.size());
  Write("<");
  WriteName(name);
  mNames.push_back(name);
}

void Output::WriteAttr(const char* name, const char* text) {
  Write(" ");
  WriteName(name);
  Write("=\"");
  Write(MakeWritable(text ? text : "", TextPlace::kAttributeValue));
  Write("\"");
}

void Output::WriteAttr(const char* name, int value) { WriteAttr(name, FormatInteger(value).c_str()); }

void Output::EndAttrs(Mode mode) {
  Write(">");
  // Inline mode keeps the line open so that no line break becomes part of the text. EndElement
  // needs the same mode, or it puts tabs before the end tag.
  if (mode != kInline) Write("\n");
}

void Output::EndElement(Mode mode) {
  if (mNames.empty()) {
    // An end without a begin: the caller's document is unbalanced.
    mGood = false;
    return;
  }
  const char* name = mNames.back();
  // Popping first gives the end tag the same indentation as its start tag.
  mNames.pop_back();
  if (mode != kInline) Indent(mNames.size());
  Write("</");
  WriteName(name);
  Write(">\n");
}

void Output::WriteElement(const char* name, const char* value) {
  WriteElement(name, std::string(value ? value : ""));
}

void Output::WriteElement(const char* name, const std::string& value) {
  BeginElement(name, kInline);
  WriteText(value);
  EndElement(kInline);
}

void Output::WriteElement(const char* name, const unsigned char* pascalText) {
  std::string text;
  // The first byte is the length, so the text holds at most 255 bytes and may contain zero bytes.
  if (pascalText) text.assign(reinterpret_cast<const char*>(pascalText + 1), pascalText[0]);
  WriteElement(name, text);
}

// The reader's flag kind compares with "True" and "true" exactly, so this spelling must stay one
// of those.
void Output::WriteElement(const char* name, bool value) { WriteElement(name, std::string(value ? "True" : "False")); }

void Output::WriteElement(const char* name, int value) { WriteElement(name, FormatInteger(value)); }

void Output::WriteElement(const char* name, double value, int digits) {
  WriteElement(name, FormatReal(value, digits));
}

}  // namespace XML
