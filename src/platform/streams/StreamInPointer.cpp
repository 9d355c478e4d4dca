/*
 * Serves reads from a borrowed memory block through a cursor that stays between 0 and the size,
 * both included. Each move is checked in full before the cursor changes.
 */
#include "platform/streams/StreamInPointer.h"

#include <cstring>

StreamInPointerBase::StreamInPointerBase(const void* data, int64_t size) {
  Rebind(data, size);
}

void StreamInPointerBase::Rebind(const void* data, int64_t size) {
  // A block without bytes, or a negative size, is an empty stream.
  mData = static_cast<const uint8_t*>(data);
  mSize = (data != nullptr && size > 0) ? size : 0;
  mPosition = 0;
}

int32_t StreamInPointerBase::Skip(int64_t count) {
  // Compared against what remains on either side, so position + count never overflows.
  if (count > mSize - mPosition) return kEndOfDataErr;
  // From position 4, a count of -4 lands on 0 and is accepted, while -5 is refused.
  if (count < -mPosition) return kPositionBeforeStartErr;
  mPosition += count;
  return 0;
}

int32_t StreamInPointerBase::GetPosition(int64_t* position) const {
  *position = mPosition;
  return 0;
}

int32_t StreamInPointerBase::SetPosition(int64_t position) {
  if (position < 0) return kPositionBeforeStartErr;
  if (position > mSize) return kEndOfDataErr;
  mPosition = position;
  return 0;
}

int32_t StreamInPointerBase::Read(void* destination, int64_t count) {
  // A negative count would pass the next test and become a huge size_t.
  if (count < 0) return kParamErr;
  if (count > mSize - mPosition) return kEndOfDataErr;
  // Returns before memcpy, which must not be given an empty stream's null pointer.
  if (count == 0) return 0;
  std::memcpy(destination, mData + mPosition, static_cast<size_t>(count));
  mPosition += count;
  return 0;
}

int32_t StreamInPointerBase::Write(const void*, int64_t) { return kIOErr; }
