// Host handles (the utility callbacks' host_new_handle and friends). Every handle is looked
// up before use, so misuse is reported rather than followed: unknown handles, use after
// dispose, double dispose, leaks and locks that never end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_set>

#include "aesdk/pf_types.h"
#include "testhost/Problems.h"

namespace testhost {

class HandleTable {
public:
    explicit HandleTable(ProblemLog& problems);
    ~HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Null when the size cannot be allocated.
    PF_Handle New(uint64_t size);
    // The data pointer, or null for a handle that is not live.
    void* Lock(PF_Handle handle);
    // False (and reported) for a handle that is not live or not locked.
    bool Unlock(PF_Handle handle);
    void Dispose(PF_Handle handle);
    // 0 for a handle that is not live.
    uint64_t Size(PF_Handle handle);
    // Resizes a handle. A locked one keeps its block: it may shrink, and growing it answers
    // out of memory. An unlocked one moves.
    PF_Err Resize(uint64_t size, PF_Handle handle);

    bool IsLive(PF_Handle handle) const;
    int LockCount(PF_Handle handle) const; // -1 when not live
    std::size_t LiveCount() const;
    // The largest size ever asked of New (reserves a module makes and then trims).
    uint64_t LargestRequest() const;

    // Lets `successes` more allocations (new handles and growth that moves one) succeed,
    // then refuses one with out of memory; a negative count refuses none.
    void FailAllocationAfter(int32_t successes);

    // Moves the data of every unlocked handle, as a host may between commands.
    void MoveUnlocked();
    // Reports and frees every live handle.
    void ReportLeaks();

private:
    struct Block;
    Block* FindLive(PF_Handle handle, const char* operation) const; // caller holds mMutex
    void Free(Block* block);

    ProblemLog& mProblems;
    mutable std::mutex mMutex;
    std::unordered_set<Block*> mLive;
    std::unordered_set<const void*> mDisposed; // addresses of disposed handles
    uint64_t mLargestRequest = 0;
    int32_t mFailAfter = -1;
};

} // namespace testhost
