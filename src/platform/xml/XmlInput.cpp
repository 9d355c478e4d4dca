/*
 * Puts a C++ face on the C reader. An Input hands its stream to the reader through a small record,
 * then replaces the reader's default callbacks with its own static handlers. These turn table
 * entries back into typed functions, and a callback goes deeper by calling Process on the Element
 * it received. Errors travel as return codes inside the reader and as ParseException outside it.
 */
#include "platform/xml/XmlInput.h"

#include <limits>
#include <new>

namespace XML {
namespace {

// Saturates at the top of the range, so a position past 2147483647 reports that value instead of
// wrapping to a negative one.
int32_t Narrow(int64_t value) {
  return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(value);
}

}  // namespace

const char* ParseException::What() const { return XML_InputGetErrorString(mError); }

ParseException ParseException::FromInput(const XML_Input_* input, int error) {
  return ParseException(error, Narrow(XML_InputGetLine(input)), Narrow(XML_InputGetColumn(input)),
                        Narrow(XML_InputGetOffset(input)));
}

// The stream pointer sits in slot 0 of the record's user data; a null slot reads as 0 bytes.
int32_t sInputReadProc(XML_InputStream_* stream, void* buffer, int32_t size) {
  auto* source = static_cast<InputStream*>(stream->mUserData[0]);
  return source ? source->read(buffer, size) : 0;
}

Input::Input(InputStream& stream) {
  mStreamRecord.mRead = sInputReadProc;
  // Only the pointer is kept, so the stream must outlive this Input.
  mStreamRecord.mUserData[0] = &stream;
  mInput = XML_InputCreate(&mStreamRecord);
  if (!mInput) throw std::bad_alloc();
  mStreamRecord.mUserData[1] = mInput;
  mInput->mElementCallback = elementHandler;
  mInput->mDataCallback = dataHandler;
  mInput->mUser = this;
}

Input::~Input() { XML_InputFree(mInput); }

void Input::Process(const Handler* table, void* context) {
  int error = XML_InputProcess(mInput, table, context);
  if (error != kXmlNoError) throw ParseException::FromInput(mInput, error);
}

// Catches a ParseException thrown at a deeper level and returns its code, so the exception does
// not unwind through the reader here; the enclosing Process throws again from that code.
int Input::elementHandler(XML_Input_* /*input*/, XML_Element_* element, const XML_Handler_* entry,
                          void* context) {
  auto function = reinterpret_cast<ElementFunction>(entry->mTarget.mFunction);
  if (!function) return kXmlNoError;
  void* own = const_cast<void*>(entry->mArg1.mPointer);
  Element wrapped(element);
  try {
    // A pointer in the entry's first argument takes precedence over the context of the level.
    function(wrapped, own ? own : context);
  } catch (const ParseException& failure) {
    // An exception carrying the code for no error must still stop the parse, so it is reported as
    // not well-formed.
    return failure.Error() != kXmlNoError ? failure.Error() : kXmlNotWellFormed;
  }
  return kXmlNoError;
}

int Input::dataHandler(XML_Input_* /*input*/, const char* text, size_t length, const XML_Handler_* entry,
                       void* context) {
  auto function = reinterpret_cast<DataFunction>(entry->mTarget.mFunction);
  if (function) function(text, length, context);
  return kXmlNoError;
}

void Element::Process(const Handler* table, void* context) {
  int error = XML_ElementProcess(mElement, table, context);
  if (error != kXmlNoError) throw ParseException::FromInput(mElement->mInput, error);
}

size_t Element::ReadData(char* buffer, size_t capacity) {
  // In and out: the capacity goes in, the number of bytes stored comes back.
  size_t count = capacity;
  int error = XML_ElementReadData(mElement, buffer, &count);
  if (error != kXmlNoError) throw ParseException::FromInput(mElement->mInput, error);
  return count;
}

const char* Element::GetAttribute(const char* name, const char* defaultText) const {
  const XML_Attr_* attribute = XML_ElementFindAttr(mElement, name);
  return attribute ? attribute->mValue : defaultText;
}

void Element::GetAttribute(const char* name, int* value, int defaultValue) const {
  *value = XML_AttrGetInt(XML_ElementFindAttr(mElement, name), defaultValue);
}

}  // namespace XML
