/*
 * Forwards each handle operation to the sequence-data wrappers with the stored call data, which is
 * not owned and must stay valid as long as this object is used.
 */
#include "shell/curve/HostArbHandles.h"

#include "shell/sequence/SequenceHandles.h"

PF_Handle HostArbHandles::New(uint64_t size) { return seqdata::NewSequenceHandle(mIn, size); }
char* HostArbHandles::Lock(PF_Handle handle) { return seqdata::LockSequenceHandle(mIn, handle); }
void HostArbHandles::Unlock(PF_Handle handle) { seqdata::UnlockSequenceHandle(mIn, handle); }
void HostArbHandles::Dispose(PF_Handle handle) { seqdata::DisposeSequenceHandle(mIn, handle); }
uint64_t HostArbHandles::Size(PF_Handle handle) { return seqdata::SequenceHandleSize(mIn, handle); }
