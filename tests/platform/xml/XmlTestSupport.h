/*
 * Gives tests a reader over a string and short ways to build table entries. Reader chains its
 * members, with the stream over the document, the record pointing to the stream and the input
 * created from the record, and frees the input when destroyed.
 */
#pragma once
// Runs the table-driven reader over a document held in a string.
#include <cstring>
#include <string>

#include "platform/xml/XmlInput.h"
#include "platform/xml/XmlReader.h"

namespace xmltest {

class Reader {
 public:
  explicit Reader(std::string document)
      : mDocument(std::move(document)), mStream(mDocument.data(), mDocument.size()) {
    mRecord.mRead = XML::sInputReadProc;
    mRecord.mUserData[0] = &mStream;
    mInput = XML_InputCreate(&mRecord);
  }
  ~Reader() { XML_InputFree(mInput); }
  // A copy would share mInput and free it twice.
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  int Process(const XML_Handler_* table, void* context = nullptr) {
    return XML_InputProcess(mInput, table, context);
  }
  XML_Input_* input() { return mInput; }
  int64_t Line() const { return XML_InputGetLine(mInput); }
  int64_t Column() const { return XML_InputGetColumn(mInput); }
  int64_t Offset() const { return XML_InputGetOffset(mInput); }

 private:
  // Must stay declared before mStream, which is built from this string's data.
  std::string mDocument;
  XML::MemoryInputStream mStream;
  XML_InputStream_ mRecord;
  XML_Input_* mInput;
};

// An entry for the reader's default element callback (the C-level signature).
inline XML_Handler_ CallbackEntry(const char* name, XML_ElementFunction_ function, void* context = nullptr) {
  XML_Handler_ entry;
  entry.mName = name;
  entry.mKind = XML::kXmlElementCallback;
  entry.mTarget.mFunction = reinterpret_cast<XML::AnyFunction>(function);
  entry.mArg1.mPointer = context;
  return entry;
}

// The function's type is erased here, so kind must be one whose callback has this signature.
inline XML_Handler_ DataEntry(XML_HandlerType_ kind, XML_DataFunction_ function) {
  XML_Handler_ entry;
  entry.mKind = kind;
  entry.mTarget.mFunction = reinterpret_cast<XML::AnyFunction>(function);
  return entry;
}

}  // namespace xmltest
