/*
 * Keeps position and capacity for streams that write into a growable block. Skip and Write compute
 * the end first, ask GrowFor for room if needed, and move the position last.
 */
#include "platform/streams/HandleOutputStream.h"

#include <cstring>

int32_t HandleOutputStream::EndOf(int64_t count, int64_t* end) const {
  // Both limits are compared before adding, so the sum cannot overflow.
  if (count < -mPosition) return kPositionBeforeStartErr;
  if (count > INT64_MAX - mPosition) return kParamErr;
  *end = mPosition + count;
  return 0;
}

int64_t HandleOutputStream::GrownSize(int64_t end) const {
  // With capacity 100 and increment 50, an end of 120 grows to 150 and an end of 400 to 400.
  const int64_t stepped = mIncrement > INT64_MAX - mCapacity ? INT64_MAX : mCapacity + mIncrement;
  return end > stepped ? end : stepped;
}

int32_t HandleOutputStream::Skip(int64_t count) {
  int64_t end = 0;
  if (const int32_t result = EndOf(count, &end)) return result;
  if (end > mCapacity) {
    if (const int32_t result = GrowFor(end)) return result;
  }
  mPosition = end < mCapacity ? end : mCapacity;
  return 0;
}

int32_t HandleOutputStream::GetPosition(int64_t* position) const {
  *position = mPosition;
  return 0;
}

int32_t HandleOutputStream::SetPosition(int64_t position) {
  if (position < 0) return kPositionBeforeStartErr;
  if (position > mCapacity) return kEndOfDataErr;
  mPosition = position;
  return 0;
}

int32_t HandleOutputStream::Write(const void* source, int64_t count) {
  if (count < 0) return kParamErr;
  if (count == 0) return 0;
  int64_t end = 0;
  if (const int32_t result = EndOf(count, &end)) return result;
  if (end > mCapacity) {
    if (const int32_t result = GrowFor(end)) return result;
    if (end > mCapacity) return kMemFullErr;
  }
  // Locked only after growing, since GrowFor may replace the block.
  char* block = LockBlock();
  if (block == nullptr) return kMemFullErr;
  std::memcpy(block + mPosition, source, static_cast<size_t>(count));
  UnlockBlock();
  mPosition = end;
  return 0;
}
