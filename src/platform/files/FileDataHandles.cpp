// The Memory Manager forms of FileData's whole-file reads and writes.
#include <cstring>

#include "compat/MemoryHandles.h"
#include "platform/files/FileData.h"
#include "platform/streams/StreamErrors.h"

Handle FileData::GetContent(uint64_t maxBytes) const {
  const auto content = ReadContent(maxBytes);
  if (!content) return nullptr;
  Handle handle = NewHandle(static_cast<Size>(content->size()));
  if (handle == nullptr) return nullptr;
  // An empty vector's data() may be null, so the copy is skipped and the empty file yields a
  // handle of size 0.
  if (!content->empty()) std::memcpy(*handle, content->data(), content->size());
  return handle;
}

int32_t FileData::SetContent(Handle data) const {
  if (data == nullptr || !IsOpen()) return kParamErr;
  const Size size = GetHandleSize(data);
  // MemError reports on the latest Memory Manager call, so it is read before any other.
  if (MemError() != 0) return kParamErr;
  // The lock keeps the block in place while WriteContent works through the raw pointer; the result
  // is held back so that the unlock follows success and failure alike.
  HLock(data);
  const int32_t result = WriteContent(*data, static_cast<size_t>(size));
  HUnlock(data);
  return result;
}
