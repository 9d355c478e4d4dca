/*
 * Fills the table entries that tell an XML reader where each element's value goes. The meaning of
 * mTarget, mArg1 and mArg2 depends on mKind, so a reader must choose the union member by kind.
 * Entries hold pointers and copy none of the names, buffers or contexts behind them, so those must
 * outlive the table.
 */
#include "platform/xml/XmlHandler.h"

#include <algorithm>

namespace XML {

const Handler Handler::END{};

Handler::Handler(const char* name, ElementFunction function, void* context)
    : mName(name), mKind(kXmlElementCallback) {
  // Stored under one common function type; it must be cast back to ElementFunction before it is
  // called.
  mTarget.mFunction = reinterpret_cast<AnyFunction>(function);
  mArg1.mPointer = context;
}

Handler::Handler(const char* name, char* buffer, size_t capacity)
    : mName(name), mKind(kXmlText), mSize(1) {
  mTarget.mData = buffer;
  mArg1.mCount = capacity;
}

Handler::Handler(const char* name, bool& destination) : mName(name), mKind(kXmlFlag), mSize(1) {
  mTarget.mData = &destination;
}

Handler::Handler(const char* name, double& destination, const double* minimum, const double* maximum)
    : mName(name), mKind(kXmlDouble), mSize(8) {
  mTarget.mData = &destination;
  // The bounds are kept by address, unlike the float and int bounds below, so these variables must
  // live as long as the entry.
  mArg1.mPointer = minimum;
  mArg2.mPointer = maximum;
}

Handler::Handler(const char* name, float& destination, float minimum, float maximum)
    : mName(name), mKind(kXmlFloat), mSize(4) {
  mTarget.mData = &destination;
  mArg1.mFloat = minimum;
  mArg2.mFloat = maximum;
}

Handler::Handler(const char* name, int& destination, int minimum, int maximum)
    : mName(name), mKind(kXmlInt32), mSize(4) {
  mTarget.mData = &destination;
  mArg1.mInt32 = minimum;
  mArg2.mInt32 = maximum;
}

namespace {

// Sets the fields the typed factories share and leaves both arguments zero for the factory to
// fill.
Handler Typed(const char* name, XML_HandlerType_ kind, uint32_t size, void* destination) {
  Handler entry;
  entry.mName = name;
  entry.mKind = kind;
  entry.mSize = size;
  entry.mTarget.mData = destination;
  return entry;
}

}  // namespace

Handler Handler::Int64(const char* name, int64_t& destination, int64_t minimum, int64_t maximum) {
  Handler entry = Typed(name, kXmlInt64, 8, &destination);
  entry.mArg1.mInt64 = minimum;
  entry.mArg2.mInt64 = maximum;
  return entry;
}

Handler Handler::UInt32(const char* name, uint32_t& destination, uint32_t minimum, uint32_t maximum) {
  Handler entry = Typed(name, kXmlUInt32, 4, &destination);
  entry.mArg1.mUInt32 = minimum;
  entry.mArg2.mUInt32 = maximum;
  return entry;
}

Handler Handler::Enumeration(const char* name, void* destination, uint32_t size,
                             const char* const* names, size_t count) {
  Handler entry = Typed(name, kXmlEnumeration, size, destination);
  entry.mArg1.mPointer = names;
  entry.mArg2.mCount = count;
  return entry;
}

Handler Handler::Nested(const Handler* table, void* context) {
  Handler entry;
  entry.mKind = kXmlNestedTable;
  // The inner table is referenced, not copied, and the entry has no name of its own.
  entry.mTarget.mTable = table;
  entry.mArg1.mPointer = context;
  return entry;
}

Handler Handler::LevelText(XML_HandlerType_ kind, DataFunction function) {
  Handler entry;
  entry.mKind = kind;
  entry.mTarget.mFunction = reinterpret_cast<AnyFunction>(function);
  return entry;
}

// One entry more than asked for is never allocated: the last slot of a full table stays the
// end entry it was created as. A capacity of 0 still gets that one end entry.
HandlerArrayHelper::HandlerArrayHelper(size_t capacity)
    : mEntries(new Handler[std::max<size_t>(capacity, 1)]), mCapacity(capacity) {}

HandlerArrayHelper::~HandlerArrayHelper() { delete[] mEntries; }

void HandlerArrayHelper::AddHandler(const Handler& entry) {
  // Drops an entry silently once only the last slot is left: with capacity 4, three are accepted.
  if (mCount + 1 < mCapacity) mEntries[mCount++] = entry;
}

const Handler* HandlerArrayHelper::GetFinalPreppedHandlerArray() {
  // mCount does not advance, so a later AddHandler overwrites this end entry and the table can be
  // closed again. The returned array belongs to the helper and dies with it.
  if (mCount < mCapacity) mEntries[mCount] = Handler::END;
  return mEntries;
}

}  // namespace XML
