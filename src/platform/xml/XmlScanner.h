#pragma once
// Byte and token level of the XML reader: buffered input with line and column counting, the
// content and tag tokens, and the scans that stream or skip comments, CDATA sections and
// document types. Internal to the reader.
#include <cstddef>

#include "platform/xml/XmlReader.h"

namespace xmlscan {

enum class Token {
  kEnd,      // the input ended between tokens
  kError,    // the input's error code is set
  kWhite,    // a run of spaces and tabs
  kNewline,  // CR, LF, CR LF or LF CR
  kStartTag,
  kEndTag,
  kProcessingInstruction,
  kComment,
  kCData,
  kDocType,
  kData,
};

enum class TagToken {
  kError,  // the input's error code is set (3 when the input ended inside the tag)
  kWhite,
  kNewline,
  kEmptyEnd,   // "/>"
  kPIEnd,      // "?>"
  kTagEnd,     // ">"
  kAttribute,  // not consumed yet: ReadAttribute follows
};

// The next byte without consuming it, or -1 at the end of the input (0xFF ends it too).
int Peek(XML_Input_* input);
// Consumes the byte Peek returned, counting lines and columns.
void Consume(XML_Input_* input);

// Sets the error (the first one stays) and returns it.
int Fail(XML_Input_* input, int code);

// Reads one content token. White space, newline and character data go to `text` (at most
// kXmlReadBufferSize bytes); a start tag's name goes to `name` (kXmlMaxElementName + 1 bytes).
Token ReadContentToken(XML_Input_* input, char* text, size_t* length, char* name);
TagToken ReadTagToken(XML_Input_* input);
// Reads name="value" or name='value' into the record; returns 0 or the error code.
int ReadAttribute(XML_Input_* input, XML_Attr_* record);
// Reads the rest of a start tag or processing instruction: white space and attributes, each
// read into the record `take` gives (none: error 1), up to the closing token, which is
// returned (kEmptyEnd, kTagEnd or kPIEnd); a line end is error 1. kError when it failed.
using TakeRecord = XML_Attr_* (*)(void* context);
TagToken ReadTagBody(XML_Input_* input, TakeRecord take, void* context);
// Reads a processing instruction's pseudo-attributes up to "?>"; returns 0 or the error code.
int SkipProcessingInstruction(XML_Input_* input);

// Receives the text of a comment or CDATA section in pieces, closed by a call of length 0.
struct PieceSink {
  XML_DataCallback_ mCallback = nullptr;  // none: the text is dropped
  const XML_Handler_* mEntry = nullptr;
  void* mContext = nullptr;
};

// Consumes text up to `count` consecutive `mark` bytes directly followed by '>' ("-->" is
// '-', 2; "]]>" is ']', 2; "]>" is ']', 1) and passes the text before them to the sink.
int ScanUntilTerminator(XML_Input_* input, char mark, int count, const PieceSink& sink);

// Skips markup until the depth falls to `target`; the end of the input here is error 3.
int Skip(XML_Input_* input, int32_t target);

}  // namespace xmlscan
