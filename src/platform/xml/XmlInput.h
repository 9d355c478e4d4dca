#pragma once
// The object layer over the XML reader: one XML::Input per document, callbacks that receive
// an XML::Element and go one level deeper with XML::Element::Process. Reader errors become
// XML::ParseException.
#include <cstddef>
#include <cstdint>

#include "platform/xml/XmlHandler.h"
#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlStreams.h"

namespace XML {

class ParseException {
 public:
  ParseException(int32_t error, int32_t line, int32_t column, int32_t offset)
      : mError(error), mLine(line), mColumn(column), mOffset(offset) {}
  virtual ~ParseException() = default;
  virtual const char* What() const;

  int32_t Error() const { return mError; }
  int32_t Line() const { return mLine; }
  int32_t Column() const { return mColumn; }
  int32_t Offset() const { return mOffset; }

  // The reader's error with its position at this moment.
  static ParseException FromInput(const XML_Input_* input, int error);

 private:
  int32_t mError;
  int32_t mLine;
  int32_t mColumn;
  int32_t mOffset;
};

int32_t sInputReadProc(XML_InputStream_* stream, void* buffer, int32_t size);

class Input {
 public:
  explicit Input(InputStream& stream);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Processes the document from its current position; throws ParseException on an error.
  void Process(const Handler* table, void* context);

  static int elementHandler(XML_Input_* input, XML_Element_* element, const XML_Handler_* entry, void* context);
  static int dataHandler(XML_Input_* input, const char* text, size_t length, const XML_Handler_* entry,
                         void* context);

 private:
  XML_InputStream_ mStreamRecord;
  XML_Input_* mInput;
};

// Valid only inside the element callback it was given to.
class Element {
 public:
  explicit Element(XML_Element_* element) : mElement(element) {}

  const char* Name() const { return mElement->mName; }
  bool IsEmpty() const { return mElement->mEmpty; }
  // Whether the element's end tag has been read: an input that ends inside the element (its
  // end, or a 0xFF byte) leaves it open, which is not an error of the reader.
  bool IsClosed() const { return mElement->mEmpty || mElement->mInput->mDepth < mElement->mDepth; }
  int32_t Depth() const { return mElement->mDepth; }

  // Processes the children; an empty-element tag returns at once. Throws ParseException.
  void Process(const Handler* table, void* context);
  // The text up to the next '<', at most capacity - 1 bytes; the caller terminates it.
  size_t ReadData(char* buffer, size_t capacity);
  const char* GetAttribute(const char* name, const char* defaultText) const;
  void GetAttribute(const char* name, int* value, int defaultValue) const;
  // The attributes in document order, for readers that take every attribute.
  const XML_Attr_* FirstAttribute() const { return mElement->mAttributes; }

 private:
  XML_Element_* mElement;
};

}  // namespace XML
