#pragma once
// A single-pass XML reader driven by handler tables. It builds no tree: each child element
// whose name a table entry matches is given to that entry, everything else is skipped. It
// knows no entities, namespaces or encodings: bytes reach the handlers as they stand.
#include <cstddef>
#include <cstdint>

#include "platform/xml/XmlHandler.h"

// Error codes of the reader; any other non-zero code comes from a callback.
enum : int {
  kXmlNoError = 0,
  kXmlNotWellFormed = 1,
  kXmlInvalidValue = 2,
  kXmlPrematureEof = 3,
};

constexpr size_t kXmlReadBufferSize = 2048;
constexpr size_t kXmlAttributePoolSize = 50;
constexpr size_t kXmlMaxElementName = 79;
constexpr size_t kXmlMaxAttributeName = 23;
constexpr size_t kXmlMaxAttributeValue = 2047;
// Element callbacks that process their children recurse once per level; past this many
// levels the document is refused as not well-formed instead of exhausting the stack.
constexpr int kXmlMaxProcessNesting = 64;

// The byte source: read returns the number of bytes delivered, 0 (or less) at the end.
struct XML_InputStream_ {
  int32_t (*mRead)(XML_InputStream_* stream, void* buffer, int32_t size) = nullptr;
  void* mUserData[3] = {nullptr, nullptr, nullptr};
};

struct XML_Attr_ {
  XML_Attr_* mNext = nullptr;
  char mName[kXmlMaxAttributeName + 1] = {};
  char mValue[kXmlMaxAttributeValue + 1] = {};
};

struct XML_Element_ {
  XML_Input_* mInput = nullptr;
  char mName[kXmlMaxElementName + 1] = {};
  XML_Attr_* mAttributes = nullptr;  // in document order
  int32_t mDepth = 0;
  bool mEmpty = false;  // written as an empty-element tag
};

using XML_ElementCallback_ = int (*)(XML_Input_* input, XML_Element_* element,
                                     const XML_Handler_* entry, void* context);
using XML_DataCallback_ = int (*)(XML_Input_* input, const char* text, size_t length,
                                  const XML_Handler_* entry, void* context);
// Signatures of the entry functions the default callbacks call.
using XML_ElementFunction_ = int (*)(XML_Element_* element, void* context);
using XML_DataFunction_ = int (*)(const char* text, size_t length, void* context);

struct XML_Input_ {
  XML_InputStream_* mStream = nullptr;
  int32_t mDepth = 0;
  int64_t mLine = 0;    // line ends consumed
  int64_t mColumn = 0;  // characters since the last line end
  int64_t mOffset = 0;  // bytes consumed
  void* mUser = nullptr;

  unsigned char* mBuffer = nullptr;
  int32_t mCapacity = 0;
  int32_t mValid = 0;
  int32_t mPosition = 0;
  bool mEnded = false;       // the source is exhausted or a 0xFF byte was met
  int mPendingPairEnd = -1;  // the byte that would complete the last line end (LF CR, CR LF)

  int mError = kXmlNoError;
  int mProcessNesting = 0;

  XML_Attr_* mPool = nullptr;
  XML_Attr_* mFreeList = nullptr;
  XML_Attr_* mScratch = nullptr;  // attributes that are read and dropped (skipped tags, PIs)
  size_t mAttributesInUse = 0;

  XML_ElementCallback_ mElementCallback = nullptr;
  XML_DataCallback_ mDataCallback = nullptr;
};

XML_Input_* XML_InputCreate(XML_InputStream_* stream);
void XML_InputFree(XML_Input_* input);
int XML_InputProcess(XML_Input_* input, const XML_Handler_* table, void* context);
int XML_ElementProcess(XML_Element_* element, const XML_Handler_* table, void* context);
int XML_ElementReadData(XML_Element_* element, char* buffer, size_t* count);
const XML_Attr_* XML_ElementFindAttr(const XML_Element_* element, const char* name);
int32_t XML_AttrGetInt(const XML_Attr_* attribute, int32_t defaultValue);
int XML_InputGetError(const XML_Input_* input);
const char* XML_InputGetErrorString(int code);
int64_t XML_InputGetLine(const XML_Input_* input);
int64_t XML_InputGetColumn(const XML_Input_* input);
int64_t XML_InputGetOffset(const XML_Input_* input);

// The default callbacks XML_InputCreate installs.
int elementHandler(XML_Input_* input, XML_Element_* element, const XML_Handler_* entry, void* context);
int dataHandler(XML_Input_* input, const char* text, size_t length, const XML_Handler_* entry,
                void* context);
