#pragma once
// One entry of a table that tells the XML reader what to do with the elements of one level.
// A table is an array of entries closed by an entry of kind kXmlEnd with no name.
#include <cstddef>
#include <cstdint>

struct XML_Element_;
struct XML_Input_;

namespace XML {

class Element;

enum XML_HandlerType_ : int32_t {
  kXmlEnd = 0,
  kXmlElementCallback = 1,
  kXmlInt32 = 2,
  kXmlInt64 = 3,
  kXmlUInt32 = 4,
  kXmlFloat = 5,
  kXmlDouble = 6,
  kXmlFlag = 7,
  kXmlText = 8,
  kXmlEnumeration = 9,
  kXmlNestedTable = 10,
  kXmlCharacterData = 11,
  kXmlCData = 12,
  kXmlComment = 13,
};

struct Handler;

// The function a callback entry holds; the reader layer that installs the element and data
// callbacks knows which signature it stored (see ElementFunction and DataFunction below).
using AnyFunction = void (*)();
// Object-layer signatures.
using ElementFunction = void (*)(Element& element, void* context);
using DataFunction = void (*)(const char* text, size_t length, void* context);

union HandlerTarget {
  void* mData;
  const Handler* mTable;
  AnyFunction mFunction;
};

union HandlerArgument {
  int32_t mInt32;
  uint32_t mUInt32;
  int64_t mInt64;
  float mFloat;
  const void* mPointer;
  size_t mCount;
};

struct Handler {
  const char* mName = nullptr;
  XML_HandlerType_ mKind = kXmlEnd;
  size_t mOffset = 0;
  uint32_t mSize = 0;
  HandlerTarget mTarget{nullptr};
  HandlerArgument mArg1{.mInt64 = 0};
  HandlerArgument mArg2{.mInt64 = 0};

  static const Handler END;

  Handler() = default;
  // Kind 1: the element goes to `function` with `context` (or the level's context when none).
  Handler(const char* name, ElementFunction function, void* context = nullptr);
  // Kind 8: the element's text, cut to capacity - 1 bytes and terminated.
  Handler(const char* name, char* buffer, size_t capacity);
  // Kind 7: true exactly for "True" and "true".
  Handler(const char* name, bool& destination);
  // Kind 6: a null bound pointer means no bound.
  Handler(const char* name, double& destination, const double* minimum, const double* maximum);
  // Kind 5 and kind 2: bounds 0 and 0 mean no clamping.
  Handler(const char* name, float& destination, float minimum, float maximum);
  Handler(const char* name, int& destination, int minimum, int maximum);

  // Kinds the object layer has no constructor for in the original interface, used by readers
  // that need them (and by the fuzz target).
  static Handler Int64(const char* name, int64_t& destination, int64_t minimum, int64_t maximum);
  static Handler UInt32(const char* name, uint32_t& destination, uint32_t minimum, uint32_t maximum);
  static Handler Enumeration(const char* name, void* destination, uint32_t size,
                             const char* const* names, size_t count);
  static Handler Nested(const Handler* table, void* context = nullptr);
  // Kinds 11, 12 and 13: text of this level in pieces, each run closed by a call of length 0.
  static Handler LevelText(XML_HandlerType_ kind, DataFunction function);
};

// Builds a table of fixed capacity at run time. A table of capacity n takes at most n - 1
// entries, so that an end entry always follows them.
class HandlerArrayHelper {
 public:
  explicit HandlerArrayHelper(size_t capacity);
  virtual ~HandlerArrayHelper();
  HandlerArrayHelper(const HandlerArrayHelper&) = delete;
  HandlerArrayHelper& operator=(const HandlerArrayHelper&) = delete;

  void AddHandler(const Handler& entry);
  const Handler* GetFinalPreppedHandlerArray();

 private:
  Handler* mEntries;
  size_t mCount = 0;
  size_t mCapacity;
};

}  // namespace XML

using XML_Handler_ = XML::Handler;
using XML::XML_HandlerType_;
