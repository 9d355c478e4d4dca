#pragma once
// Multiprocessing services: tasks, message queues, critical regions and the processor count,
// with the names and status codes the job queue and the locks are written against.
//
// Every identifier is an opaque number that is never reused, so a stale identifier is
// refused with kMPInvalidIDErr instead of reaching freed memory. Durations count
// milliseconds: kDurationImmediate (0) tries once, kDurationForever waits without limit, and
// negative values count microseconds.

#include <cstddef>
#include <cstdint>

#include "aesdk/mac_types.h"  // OSStatus

using Duration = std::int32_t;

using MPQueueID = struct OpaqueMPQueueID*;
using MPTaskID = struct OpaqueMPTaskID*;
using MPCriticalRegionID = struct OpaqueMPCriticalRegionID*;

// The entry point of a task; its result becomes the third word of the termination message.
using TaskProc = OSStatus (*)(void* parameter);

inline constexpr Duration kDurationImmediate = 0;
inline constexpr Duration kDurationMillisecond = 1;
inline constexpr Duration kDurationMicrosecond = -1;
inline constexpr Duration kDurationForever = 0x7FFFFFFF;

// Status codes (0 is success).
inline constexpr OSStatus kMPParamErr = -50;                     // a required pointer is null
inline constexpr OSStatus kMPNotOwnerErr = -29280;               // region exit by a task not holding it
inline constexpr OSStatus kMPDeletedErr = -29295;                // the object was deleted while waiting
inline constexpr OSStatus kMPTimeoutErr = -29296;                // the wait ended without success
inline constexpr OSStatus kMPTaskAbortedErr = -29297;            // a task's entry point threw
inline constexpr OSStatus kMPInsufficientResourcesErr = -29298;  // creation failed
inline constexpr OSStatus kMPInvalidIDErr = -29299;              // unknown or deleted identifier

// Message queues: first-in first-out messages of three words.
OSStatus MPCreateQueue(MPQueueID* queue);
// Wakes every waiter with kMPDeletedErr; messages still queued are dropped.
OSStatus MPDeleteQueue(MPQueueID queue);
OSStatus MPNotifyQueue(MPQueueID queue, void* param1, void* param2, void* param3);
// Returns as soon as a message is there, or kMPTimeoutErr when the duration has passed.
// Any of the out-pointers may be null.
OSStatus MPWaitOnQueue(MPQueueID queue, void** param1, void** param2, void** param3,
                       Duration timeout);

// Tasks. The stack size and options are accepted and not used (the default thread stack is
// kept: small stacks are unsafe for the renderers). When the entry point returns, the message
// (terminationParameter1, terminationParameter2, result) is posted on notifyQueue, if any.
// Each task must be ended with MPJoinTask or MPReleaseTask so no thread resource is kept.
OSStatus MPCreateTask(TaskProc entryPoint, void* parameter, std::size_t stackSize,
                      MPQueueID notifyQueue, void* terminationParameter1,
                      void* terminationParameter2, std::uint32_t options, MPTaskID* task);
// Waits up to the duration for the task to end; then releases its thread and forgets the
// identifier. kMPTimeoutErr leaves the task as it was.
OSStatus MPJoinTask(MPTaskID task, Duration timeout);
// Forgets the task without waiting: an ended task is joined, a running one goes on alone
// and releases its own resources when it ends.
OSStatus MPReleaseTask(MPTaskID task);
// The calling task; threads not made by MPCreateTask get an identifier of their own too.
MPTaskID MPCurrentTaskID();

// Processors this process may run on: the test override, else a valid KRV_MP_PROCESSORS
// environment value, else the CPU affinity mask of the calling thread.
unsigned long MPProcessors();
// Overrides MPProcessors for tests; 0 removes the override.
void MPSetProcessorsForTesting(unsigned long count);

// Critical regions: recursive for the holding task, with timed entry.
OSStatus MPCreateCriticalRegion(MPCriticalRegionID* region);
// Wakes every waiter with kMPDeletedErr; the holder's later exit gets kMPInvalidIDErr.
OSStatus MPDeleteCriticalRegion(MPCriticalRegionID region);
OSStatus MPEnterCriticalRegion(MPCriticalRegionID region, Duration timeout);
// kMPNotOwnerErr when the calling task does not hold the region.
OSStatus MPExitCriticalRegion(MPCriticalRegionID region);

// Makes creations fail for tests: after `skip` more successful creations of that kind, the
// next `count` fail with kMPInsufficientResourcesErr.
enum class MPResource { kQueue, kTask, kCriticalRegion };
void MPFailCreationsForTesting(MPResource kind, int skip, int count);
