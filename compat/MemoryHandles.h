// Memory Manager handles: relocatable blocks reached through a master pointer, with lock
// counts. Used by the suite where the host offers no handle callbacks, and for its own
// streams and data blocks.
//
// Every call sets the calling thread's MemError(). Misuse (a null, unknown or already
// disposed handle, an unlock without a lock) is reported there and never touches memory.
// A locked handle keeps its block: SetHandleSize refuses to grow it beyond its capacity
// (memLockedErr). An unlocked handle that grows always moves, so a pointer kept across an
// unlock fails loudly under the sanitizers instead of working by chance.
#pragma once

#include <cstddef>

#include "aesdk/mac_types.h"

Handle NewHandle(Size byteCount);
Handle NewHandleClear(Size byteCount);
void DisposeHandle(Handle handle);
void HLock(Handle handle);
void HUnlock(Handle handle);
Size GetHandleSize(Handle handle);
void SetHandleSize(Handle handle, Size newSize);
OSErr MemError();

namespace MemoryHandles {

// Lock count of a live handle, -1 for anything else.
int LockCount(Handle handle);
// Whether the handle is live (made by NewHandle and not yet disposed).
bool IsLive(Handle handle);
// Number of live handles in the process.
std::size_t LiveCount();

} // namespace MemoryHandles
