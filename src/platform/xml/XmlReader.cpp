/*
 * Drives the parse: takes tokens from the scanner, looks up each start tag in the caller's handler
 * table and either converts the element's text into a destination or calls back. A callback
 * usually re-enters through XML_ElementProcess with another table, so document levels map onto
 * nested XML_InputProcess calls that share one input. That shared state holds the depth, the
 * position, the attribute pool and the first error, which ends the loops of all levels. The depth
 * must go up once per start tag and down once per element end, because a level recognises its own
 * end by it.
 */
#include "platform/xml/XmlReader.h"

#include <cstring>
#include <limits>
#include <new>

#include "platform/xml/XmlNumber.h"
#include "platform/xml/XmlScanner.h"

using xmlscan::Fail;
using xmlscan::Token;
using xmlscan::TagToken;

namespace {

// Indexed by error code, so the order must follow the numeric values of the codes up to
// kXmlPrematureEof.
const char* const errorStrings[] = {"no error", "not well-formed", "invalid value", "premature eof"};

// Tables may nest tables; a table that (directly or not) contains itself stops here.
constexpr int kMaxTableNesting = 16;

struct FoundEntry {
  const XML_Handler_* mEntry = nullptr;
  void* mContext = nullptr;
};

// A null base stays null, so that later null checks on the destination still work; adding the
// offset would hide it.
void* Offset(void* base, size_t offset) {
  return base ? static_cast<char*>(base) + offset : nullptr;
}

// Chooses the context for a nested table: a nonzero size selects a member inside the parent's
// context, next comes an explicit pointer, and otherwise the parent's context is passed on.
void* NestedContext(const XML_Handler_& entry, void* context) {
  if (entry.mSize != 0) return Offset(context, entry.mOffset);
  if (entry.mArg1.mPointer) return const_cast<void*>(entry.mArg1.mPointer);
  return context;
}

// Searches depth first in table order, so an entry in a nested table wins over a later one beside
// it. The context returned is the one belonging to the table in which the entry was found.
bool FindNamed(const XML_Handler_* table, void* context, const char* name, int nesting,
               FoundEntry* found) {
  if (!table || nesting > kMaxTableNesting) return false;
  for (const XML_Handler_* entry = table; entry->mKind != XML::kXmlEnd; ++entry) {
    if (entry->mKind == XML::kXmlNestedTable) {
      if (FindNamed(entry->mTarget.mTable, NestedContext(*entry, context), name, nesting + 1, found)) {
        return true;
      }
    } else if (entry->mName && std::strcmp(entry->mName, name) == 0) {
      *found = {entry, context};
      return true;
    }
  }
  return false;
}

// An exact name anywhere, nested tables included, beats the catch-all. The catch-all is an element
// callback without a name, and it is looked for only in the outermost table, so one inside a
// nested table has no effect.
FoundEntry FindHandler(const XML_Handler_* table, void* context, const char* name) {
  FoundEntry found;
  if (FindNamed(table, context, name, 0, &found)) return found;
  for (const XML_Handler_* entry = table; entry && entry->mKind != XML::kXmlEnd; ++entry) {
    if (!entry->mName && entry->mKind == XML::kXmlElementCallback) return {entry, context};
  }
  return {};
}

// Same walk as FindNamed, but it compares the kind and ignores names; the first entry of that kind
// wins.
bool FindKind(const XML_Handler_* table, void* context, XML_HandlerType_ kind, int nesting,
              FoundEntry* found) {
  if (!table || nesting > kMaxTableNesting) return false;
  for (const XML_Handler_* entry = table; entry->mKind != XML::kXmlEnd; ++entry) {
    if (entry->mKind == kind) {
      *found = {entry, context};
      return true;
    }
    if (entry->mKind == XML::kXmlNestedTable &&
        FindKind(entry->mTarget.mTable, NestedContext(*entry, context), kind, nesting + 1, found)) {
      return true;
    }
  }
  return false;
}

FoundEntry FindLevelCallback(const XML_Handler_* table, void* context, XML_HandlerType_ kind) {
  FoundEntry found;
  FindKind(table, context, kind, 0, &found);
  // When nothing matches, found keeps its null entry, which callers test for.
  return found;
}

XML_Attr_* PopRecord(XML_Input_* input) {
  XML_Attr_* record = input->mFreeList;
  if (!record) return nullptr;
  input->mFreeList = record->mNext;
  record->mNext = nullptr;
  // Counts the records handed out; the AttributeList destructor lowers it again for each record it
  // returns.
  ++input->mAttributesInUse;
  return record;
}

// Holds an element's attribute records from its start tag until its handling is over, also
// when a callback throws.
class AttributeList {
 public:
  AttributeList(XML_Input_* input, XML_Element_* element) : mInput(input), mElement(element) {}
  // Gives the records back to the free list on every way out of HandleStartTag. Attribute pointers
  // obtained in a callback must not be used after this, since the next element reuses the records.
  ~AttributeList() {
    XML_Attr_* record = mElement->mAttributes;
    while (record) {
      XML_Attr_* next = record->mNext;
      record->mNext = mInput->mFreeList;
      mInput->mFreeList = record;
      --mInput->mAttributesInUse;
      record = next;
    }
    mElement->mAttributes = nullptr;
  }
  // Takes a record from the pool and appends it to the element's list; none when the pool
  // is exhausted.
  static XML_Attr_* Take(void* list) {
    // Static with an untyped first parameter because ReadTagBody calls it through a plain function
    // pointer.
    auto* self = static_cast<AttributeList*>(list);
    XML_Attr_* record = PopRecord(self->mInput);
    if (!record) return nullptr;
    // Appending at the tail keeps the attributes in document order.
    if (self->mTail) {
      self->mTail->mNext = record;
    } else {
      self->mElement->mAttributes = record;
    }
    self->mTail = record;
    return record;
  }

 private:
  XML_Input_* mInput;
  XML_Element_* mElement;
  XML_Attr_* mTail = nullptr;
};

// Counts the XML_InputProcess calls currently active on the input; the destructor also corrects
// the count when a callback throws.
class NestingGuard {
 public:
  explicit NestingGuard(XML_Input_* input) : mInput(input) { ++mInput->mProcessNesting; }
  ~NestingGuard() { --mInput->mProcessNesting; }

 private:
  XML_Input_* mInput;
};

template <typename T>
T Clamp(T value, T minimum, T maximum) {
  if (value < minimum) value = minimum;
  if (value > maximum) value = maximum;
  return value;
}

template <typename T>
T ClampUnlessUnbounded(T value, T minimum, T maximum) {
  // Two zero bounds mean no limits, which is what an entry without bounds holds. With bounds 0 and
  // 100, 150 becomes 100; a range of exactly 0 to 0 cannot be expressed.
  if (minimum == T(0) && maximum == T(0)) return value;
  return Clamp(value, minimum, maximum);
}

// Narrowing keeps the low bits, so 300 stored in one byte becomes 44. memcpy makes no demand on
// the destination's alignment.
void StoreSized(void* destination, uint32_t size, uint32_t value) {
  switch (size) {
    case 1: {
      uint8_t narrow = static_cast<uint8_t>(value);
      std::memcpy(destination, &narrow, 1);
      break;
    }
    case 2: {
      uint16_t narrow = static_cast<uint16_t>(value);
      std::memcpy(destination, &narrow, 2);
      break;
    }
    case 4:
      std::memcpy(destination, &value, 4);
      break;
    default:
      break;  // no destination width the reader knows: nothing is written
  }
}

// Kinds 2 to 9: the element's text converted into the entry's destination.
int ReadTyped(XML_Element_* element, const XML_Handler_& entry, void* context) {
  // A fixed address in the entry wins; otherwise the destination is a member at mOffset inside the
  // context, and null if there is no context.
  void* destination = entry.mTarget.mData ? entry.mTarget.mData : Offset(context, entry.mOffset);
  if (entry.mKind == XML::kXmlText) {
    size_t capacity = entry.mArg1.mCount;
    // With nowhere to store, the text is still read up to the next '<', so the input moves on as
    // it would for a stored value.
    if (!destination || capacity == 0) {
      char ignored[1];
      size_t count = sizeof ignored;
      return XML_ElementReadData(element, ignored, &count);
    }
    char* buffer = static_cast<char*>(destination);
    size_t count = capacity;
    int result = XML_ElementReadData(element, buffer, &count);
    // XML_ElementReadData stores at most capacity - 1 bytes and sets count on its error paths too,
    // so the terminator fits and the buffer ends properly even after a failure.
    buffer[count] = '\0';
    return result;
  }
  bool wide = entry.mKind == XML::kXmlDouble || entry.mKind == XML::kXmlEnumeration;
  char text[81];
  // Leaves 80 characters for reals and enumeration names and 40 for the other kinds; longer text
  // is cut, but read to its end.
  size_t count = wide ? 81 : 41;
  int result = XML_ElementReadData(element, text, &count);
  if (result != kXmlNoError) return result;
  // An empty element arrives here as "" and is converted like other text: an integer entry with
  // bounds 1 and 10 stores 1, and a flag stores false.
  text[count] = '\0';
  if (!destination) return kXmlNoError;

  switch (entry.mKind) {
    case XML::kXmlInt32: {
      int64_t wideValue = XML::ParseDecimalInteger(text, count);
      // Brings the value into 32 bits before the cast and only then applies the entry's bounds:
      // "3000000000" becomes 2147483647 instead of a negative number.
      int32_t value = static_cast<int32_t>(Clamp<int64_t>(wideValue, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
      value = ClampUnlessUnbounded(value, entry.mArg1.mInt32, entry.mArg2.mInt32);
      std::memcpy(destination, &value, sizeof value);
      break;
    }
    case XML::kXmlInt64: {
      int64_t value = XML::ParseDecimalInteger(text, count);
      value = ClampUnlessUnbounded(value, entry.mArg1.mInt64, entry.mArg2.mInt64);
      std::memcpy(destination, &value, sizeof value);
      break;
    }
    case XML::kXmlUInt32: {
      int64_t wideValue = XML::ParseDecimalInteger(text, count);
      // A negative number becomes 0 instead of wrapping to a large unsigned value; "-5" stores 0.
      uint32_t value = static_cast<uint32_t>(Clamp<int64_t>(wideValue, 0, std::numeric_limits<uint32_t>::max()));
      value = ClampUnlessUnbounded(value, entry.mArg1.mUInt32, entry.mArg2.mUInt32);
      std::memcpy(destination, &value, sizeof value);
      break;
    }
    case XML::kXmlFloat: {
      double wideValue = XML::ParseDecimalReal(text, count);
      constexpr double kLimit = std::numeric_limits<float>::max();
      // Converting a double outside the range of float is undefined, so the limit is applied
      // before the cast.
      float value = static_cast<float>(Clamp(wideValue, -kLimit, kLimit));
      value = ClampUnlessUnbounded(value, entry.mArg1.mFloat, entry.mArg2.mFloat);
      std::memcpy(destination, &value, sizeof value);
      break;
    }
    case XML::kXmlDouble: {
      double value = XML::ParseDecimalReal(text, count);
      auto minimum = static_cast<const double*>(entry.mArg1.mPointer);
      auto maximum = static_cast<const double*>(entry.mArg2.mPointer);
      // Bounds of this kind come as pointers, and a null one leaves its side open. Each side is
      // checked separately, and a bound of 0 does count here.
      if (minimum && value < *minimum) value = *minimum;
      if (maximum && value > *maximum) value = *maximum;
      std::memcpy(destination, &value, sizeof value);
      break;
    }
    case XML::kXmlFlag: {
      // An exact comparison: "1", "TRUE" or text with surrounding spaces stores false.
      bool value = std::strcmp(text, "True") == 0 || std::strcmp(text, "true") == 0;
      StoreSized(destination, entry.mSize, value ? 1u : 0u);
      break;
    }
    case XML::kXmlEnumeration: {
      auto names = static_cast<const char* const*>(entry.mArg1.mPointer);
      // Stores the index of the matching name, so the order of the name list is the meaning of the
      // value. An unknown name leaves the destination as it was and is not an error.
      for (size_t i = 0; names && i < entry.mArg2.mCount; ++i) {
        if (names[i] && std::strcmp(names[i], text) == 0) {
          StoreSized(destination, entry.mSize, static_cast<uint32_t>(i));
          break;
        }
      }
      break;
    }
    default:
      break;
  }
  return kXmlNoError;
}

// A start tag whose name the scanner has put into element->mName: its attributes, its entry
// and what the entry does with it.
void HandleStartTag(XML_Input_* input, XML_Element_* element, const XML_Handler_* table, void* context) {
  element->mInput = input;
  element->mAttributes = nullptr;
  element->mEmpty = false;
  AttributeList attributes(input, element);
  xmlscan::TagToken closer = xmlscan::ReadTagBody(input, AttributeList::Take, &attributes);
  if (closer == TagToken::kError) return;
  // The closing of a processing instruction cannot end an element's tag.
  if (closer == TagToken::kPIEnd) {
    Fail(input, kXmlNotWellFormed);
    return;
  }
  element->mEmpty = closer == TagToken::kEmptyEnd;
  // Keeps the increments below from overflowing the depth.
  if (input->mDepth == std::numeric_limits<int32_t>::max()) {
    Fail(input, kXmlNotWellFormed);
    return;
  }
  FoundEntry found = FindHandler(table, context, element->mName);
  if (!found.mEntry) {
    // An element without an entry is passed over with all its content. The depth is raised first
    // so that Skip gets the depth outside the element as its target; an empty-element tag has no
    // content and leaves the depth alone.
    if (!element->mEmpty) {
      ++input->mDepth;
      xmlscan::Skip(input, input->mDepth - 1);
    }
    return;
  }
  ++input->mDepth;
  element->mDepth = input->mDepth;
  // Remembered to find out afterwards whether the handler read anything.
  const int64_t offsetBefore = input->mOffset;
  int result = kXmlNoError;
  const XML_Handler_& entry = *found.mEntry;
  if (entry.mKind == XML::kXmlElementCallback) {
    if (input->mElementCallback) result = input->mElementCallback(input, element, &entry, found.mContext);
  } else if (entry.mKind >= XML::kXmlInt32 && entry.mKind <= XML::kXmlEnumeration) {
    result = ReadTyped(element, entry, found.mContext);
  }
  if (result != kXmlNoError) Fail(input, result);
  // If nothing was read, the whole content is skipped here. If the handler did read, two cases
  // remain: a nested Process has already taken the end tag and lowered the depth, or a text read
  // stopped at '<' and the loop of XML_InputProcess takes the end tag next.
  if (input->mOffset == offsetBefore && !element->mEmpty) xmlscan::Skip(input, input->mDepth - 1);
  // An empty-element tag yields no end-tag token, so its level is closed here.
  if (element->mEmpty) --input->mDepth;
}

// Character data of the level: the first piece is in `text`; the rest is read here up to the
// '<' that ends it, then a call of length 0 closes the run.
void DeliverCharacterData(XML_Input_* input, char* text, size_t length, const FoundEntry& callback) {
  // Without a callback the pieces are dropped, but the loop below still has to read past the text.
  auto deliver = [&](const char* piece, size_t n) {
    if (!callback.mEntry || !input->mDataCallback) return;
    int result = input->mDataCallback(input, piece, n, callback.mEntry, callback.mContext);
    if (result != kXmlNoError) Fail(input, result);
  };
  deliver(text, length);
  while (input->mError == kXmlNoError) {
    length = 0;
    int c;
    // Refills the caller's buffer, so a long run arrives in several calls and a piece may break
    // anywhere, even inside a multi-byte character. A negative Peek ends the run as '<' does.
    while (length < kXmlReadBufferSize && (c = xmlscan::Peek(input)) >= 0 && c != '<') {
      text[length++] = static_cast<char>(c);
      xmlscan::Consume(input);
    }
    if (length == 0) break;
    deliver(text, length);
  }
  if (input->mError == kXmlNoError) deliver(text, 0);
}

void DeliverMarkupText(XML_Input_* input, const XML_Handler_* table, void* context, XML_HandlerType_ kind) {
  FoundEntry callback = FindLevelCallback(table, context, kind);
  xmlscan::PieceSink sink;
  // Without an entry the sink stays empty, and the scan below still runs to move the input past
  // the markup.
  if (callback.mEntry) sink = {input->mDataCallback, callback.mEntry, callback.mContext};
  if (kind == XML::kXmlComment) {
    xmlscan::ScanUntilTerminator(input, '-', 2, sink);
  } else {
    xmlscan::ScanUntilTerminator(input, ']', 2, sink);
  }
}

}  // namespace

// Returns null when any allocation fails, with nothing left allocated. The stream is only
// referenced and must outlive the input.
XML_Input_* XML_InputCreate(XML_InputStream_* stream) {
  auto* input = new (std::nothrow) XML_Input_;
  if (!input) return nullptr;
  input->mBuffer = new (std::nothrow) unsigned char[kXmlReadBufferSize];
  input->mPool = new (std::nothrow) XML_Attr_[kXmlAttributePoolSize + 1];
  if (!input->mBuffer || !input->mPool) {
    XML_InputFree(input);
    return nullptr;
  }
  input->mStream = stream;
  input->mCapacity = static_cast<int32_t>(kXmlReadBufferSize);
  // Chains the records into the free list. The extra one at the end stays out of the chain and
  // becomes mScratch, so elements cannot take it.
  for (size_t i = 0; i < kXmlAttributePoolSize; ++i) {
    input->mPool[i].mNext = i + 1 < kXmlAttributePoolSize ? &input->mPool[i + 1] : nullptr;
  }
  input->mFreeList = &input->mPool[0];
  input->mScratch = &input->mPool[kXmlAttributePoolSize];
  // The defaults call the plain C function types; a wrapper with other function types must replace
  // both before processing, because the table stores its functions untyped.
  input->mElementCallback = elementHandler;
  input->mDataCallback = dataHandler;
  return input;
}

void XML_InputFree(XML_Input_* input) {
  if (!input) return;
  delete[] input->mPool;
  delete[] input->mBuffer;
  delete input;
}

// Reads one level: returns when the end tag of the surrounding element has been read, at the end
// of the input or on an error. An earlier error is returned again without reading on.
int XML_InputProcess(XML_Input_* input, const XML_Handler_* table, void* context) {
  if (!input) return kXmlNotWellFormed;
  if (input->mError != kXmlNoError) return input->mError;
  NestingGuard nesting(input);
  // The guard has already counted this call, so exactly kXmlMaxProcessNesting levels may be
  // active. Each has a text buffer and an element on the stack, so this bounds stack use on deeply
  // nested documents.
  if (input->mProcessNesting > kXmlMaxProcessNesting) return Fail(input, kXmlNotWellFormed);

  const int32_t entryDepth = input->mDepth;
  const FoundEntry characterData = FindLevelCallback(table, context, XML::kXmlCharacterData);
  char text[kXmlReadBufferSize];
  size_t length = 0;
  // One record serves all children of this level in turn, and the next start tag overwrites its
  // name; a callback must copy what it wants to keep.
  XML_Element_ element;
  while (input->mError == kXmlNoError) {
    switch (xmlscan::ReadContentToken(input, text, &length, element.mName)) {
      case Token::kEnd:
        // A document cut between tokens ends here without an error.
        return input->mError;
      case Token::kError:
        return input->mError;
      case Token::kWhite:
      case Token::kNewline:
        // White space goes out as a single piece, without the closing call of length 0 that
        // follows other character data.
        if (characterData.mEntry && input->mDataCallback) {
          int result = input->mDataCallback(input, text, length, characterData.mEntry, characterData.mContext);
          if (result != kXmlNoError) Fail(input, result);
        }
        break;
      case Token::kData:
        DeliverCharacterData(input, text, length, characterData);
        break;
      case Token::kStartTag:
        HandleStartTag(input, &element, table, context);
        break;
      case Token::kEndTag: {
        const int32_t before = input->mDepth;
        if (before == std::numeric_limits<int32_t>::min()) return Fail(input, kXmlNotWellFormed);
        --input->mDepth;
        // Called from a callback at depth 1, entryDepth is 1. A child's end tag takes the depth
        // from 2 to 1 and the loop goes on; the next end tag is met at depth 1, belongs to the
        // surrounding element and ends this level.
        if (before == entryDepth) return input->mError;
        break;
      }
      case Token::kProcessingInstruction:
        xmlscan::SkipProcessingInstruction(input);
        break;
      case Token::kComment:
        DeliverMarkupText(input, table, context, XML::kXmlComment);
        break;
      case Token::kCData:
        DeliverMarkupText(input, table, context, XML::kXmlCData);
        break;
      case Token::kDocType:
        // The empty sink discards the text; the scan stops at a single ']' terminator.
        xmlscan::ScanUntilTerminator(input, ']', 1, xmlscan::PieceSink{});
        break;
    }
  }
  return input->mError;
}

int XML_ElementProcess(XML_Element_* element, const XML_Handler_* table, void* context) {
  if (!element) return kXmlNotWellFormed;
  // An empty-element tag has no end tag of its own; reading on would treat its following siblings
  // as children.
  if (element->mEmpty) return kXmlNoError;
  return XML_InputProcess(element->mInput, table, context);
}

// Reads text up to the next '<', which stays unread for the caller's loop. On entry count is the
// buffer size, on return the bytes stored; no terminator is written, and text that does not fit is
// read and dropped.
int XML_ElementReadData(XML_Element_* element, char* buffer, size_t* count) {
  if (!element || !count) return kXmlNotWellFormed;
  XML_Input_* input = element->mInput;
  // Reserves one byte for the caller's terminator: a count of 41 stores at most 40. A null buffer
  // or a count of 0 stores nothing.
  const size_t limit = *count > 0 && buffer ? *count - 1 : 0;
  *count = 0;
  if (element->mEmpty) return kXmlNoError;
  if (input->mError != kXmlNoError) return input->mError;
  size_t stored = 0;
  for (;;) {
    int c = xmlscan::Peek(input);
    if (c < 0) {
      *count = stored;
      // Text must be followed by a tag, so the end of input is an error here, unlike between
      // tokens in XML_InputProcess. The count already tells how much was stored.
      return Fail(input, kXmlPrematureEof);
    }
    if (c == '<') break;
    xmlscan::Consume(input);
    if (c == '\r') {
      // CR and CR LF are stored as one line feed.
      if (xmlscan::Peek(input) == '\n') xmlscan::Consume(input);
      c = '\n';
    }
    if (stored < limit) buffer[stored++] = static_cast<char>(c);
  }
  *count = stored;
  return kXmlNoError;
}

// A linear, case-sensitive search in document order that returns the first match, or null.
const XML_Attr_* XML_ElementFindAttr(const XML_Element_* element, const char* name) {
  if (!element || !name) return nullptr;
  for (const XML_Attr_* record = element->mAttributes; record; record = record->mNext) {
    if (std::strcmp(record->mName, name) == 0) return record;
  }
  return nullptr;
}

// The default stands in only for a missing attribute; one that is present without a number, such
// as "abc", gives 0. Values outside 32 bits saturate.
int32_t XML_AttrGetInt(const XML_Attr_* attribute, int32_t defaultValue) {
  if (!attribute) return defaultValue;
  int64_t value = XML::ParseDecimalInteger(attribute->mValue, std::strlen(attribute->mValue));
  return static_cast<int32_t>(
      Clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int XML_InputGetError(const XML_Input_* input) { return input ? input->mError : kXmlNoError; }

const char* XML_InputGetErrorString(int code) {
  if (code < 0 || code > kXmlPrematureEof) return "";
  return errorStrings[code];
}

// Line and column are counted from 0 inside and reported from 1, so 0 means there is no input; the
// offset is reported as counted.
int64_t XML_InputGetLine(const XML_Input_* input) { return input ? input->mLine + 1 : 0; }
int64_t XML_InputGetColumn(const XML_Input_* input) { return input ? input->mColumn + 1 : 0; }
int64_t XML_InputGetOffset(const XML_Input_* input) { return input ? input->mOffset : 0; }

int elementHandler(XML_Input_* /*input*/, XML_Element_* element, const XML_Handler_* entry, void* context) {
  auto function = reinterpret_cast<XML_ElementFunction_>(entry->mTarget.mFunction);
  if (!function) return kXmlNoError;
  // The explicit pointer comes before the member offset here, the reverse of NestedContext, so an
  // entry that sets both resolves differently in the two places.
  void* resolved = entry->mArg1.mPointer ? const_cast<void*>(entry->mArg1.mPointer)
                   : entry->mSize != 0   ? Offset(context, entry->mOffset)
                                         : context;
  return function(element, resolved);
}

int dataHandler(XML_Input_* /*input*/, const char* text, size_t length, const XML_Handler_* entry,
                void* context) {
  auto function = reinterpret_cast<XML_DataFunction_>(entry->mTarget.mFunction);
  return function ? function(text, length, context) : kXmlNoError;
}
