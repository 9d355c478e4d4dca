/*
 * Implements memory handles as heap blocks whose data can move while unlocked, and reports misuse
 * to a ProblemLog. Live blocks and disposed addresses are kept in two sets, so a handle is looked
 * up before it is dereferenced. Lock and Unlock must balance, because a lock count above zero pins
 * the data in place. Tests can make an allocation fail, move unlocked data or report what was left
 * over.
 */
#include "testhost/HandleTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace testhost {

namespace {

// Sizes beyond this come from overflowed computations: refused without asking the allocator.
constexpr uint64_t kMaxHandleSize = uint64_t(1) << 40;

// malloc may return null for zero bytes, which would look like a failure, so one byte is requested
// instead.
char* AllocateData(uint64_t size)
{
    return size > kMaxHandleSize ? nullptr : static_cast<char*>(std::malloc(size == 0 ? 1 : size));
}

std::string Address(const void* pointer)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

} // namespace

// The master pointer comes first: a PF_Handle is the address of its Block.
struct HandleTable::Block {
    // Must stay the first member: dereferencing a handle reads this pointer, so a holder of the
    // handle sees the new address after data has moved.
    char* mData;
    uint64_t mSize;
    int mLockCount;
};

HandleTable::HandleTable(ProblemLog& problems) : mProblems(problems) {}

// Frees the remaining blocks silently; ReportLeaks has to run earlier for them to be reported.
HandleTable::~HandleTable()
{
    for (Block* block : mLive) {
        Free(block);
    }
}

void HandleTable::FailAllocationAfter(int32_t successes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Counts down to a single failure: with 2, two allocations succeed, the third fails and leaves
    // -1, and later ones succeed again. A negative value turns this off.
    mFailAfter = successes < 0 ? -1 : successes;
}

PF_Handle HandleTable::New(uint64_t size)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Recorded before any refusal, so requests that fail are included.
        mLargestRequest = std::max(mLargestRequest, size);
        if (mFailAfter >= 0 && mFailAfter-- == 0) {
            return nullptr;
        }
    }
    char* data = AllocateData(size);
    if (data == nullptr) {
        return nullptr;
    }
    Block* block = new Block{data, size, 0};
    std::lock_guard<std::mutex> lock(mMutex);
    mLive.insert(block);
    // The allocator can reuse a freed address, which would otherwise remain listed as disposed.
    mDisposed.erase(block); // the address is live again
    return reinterpret_cast<PF_Handle>(block);
}

// The caller must hold mMutex. Disposing a disposed handle is reported as DoubleDispose; any other
// failed lookup is UnknownHandle, with the text telling disposed from unknown.
HandleTable::Block* HandleTable::FindLive(PF_Handle handle, const char* operation) const
{
    auto found = mLive.find(reinterpret_cast<Block*>(handle));
    if (found != mLive.end()) {
        return *found;
    }
    const bool disposed = mDisposed.count(handle) != 0;
    mProblems.Report(disposed ? (std::strcmp(operation, "dispose") == 0 ? Problem::DoubleDispose
                                                                          : Problem::UnknownHandle)
                              : Problem::UnknownHandle,
                     std::string(operation) + " of " + (disposed ? "disposed " : "unknown ") +
                         "handle " + Address(handle));
    return nullptr;
}

void* HandleTable::Lock(PF_Handle handle)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Block* block = FindLive(handle, "lock");
    if (block == nullptr) {
        return nullptr;
    }
    ++block->mLockCount;
    return block->mData;
}

bool HandleTable::Unlock(PF_Handle handle)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Block* block = FindLive(handle, "unlock");
    if (block == nullptr) {
        return false;
    }
    if (block->mLockCount == 0) {
        mProblems.Report(Problem::UnbalancedLock, "unlock of unlocked handle " + Address(handle));
        return false;
    }
    --block->mLockCount;
    return true;
}

void HandleTable::Dispose(PF_Handle handle)
{
    Block* block = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        block = FindLive(handle, "dispose");
        if (block == nullptr) {
            return;
        }
        // Once out of mLive the block cannot be found by other calls, so it can be freed after the
        // lock is dropped.
        mLive.erase(block);
        mDisposed.insert(block);
    }
    Free(block);
}

uint64_t HandleTable::Size(PF_Handle handle)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Block* block = FindLive(handle, "size");
    return block == nullptr ? 0 : block->mSize;
}

PF_Err HandleTable::Resize(uint64_t size, PF_Handle handle)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Block* block = FindLive(handle, "resize");
    if (block == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Locked data must not move, so growing is refused and shrinking only changes the recorded
    // size: a locked block of 100 bytes accepts 60 and refuses 200.
    if (block->mLockCount > 0 && size > block->mSize) {
        return PF_Err_OUT_OF_MEMORY;
    }
    if (block->mLockCount > 0) {
        block->mSize = size;
        return PF_Err_NONE;
    }
    // Uses the same countdown as New; resizes of locked blocks return earlier and do not consume
    // it.
    if (mFailAfter >= 0 && mFailAfter-- == 0) {
        return PF_Err_OUT_OF_MEMORY;
    }
    char* moved = AllocateData(size);
    if (moved == nullptr) {
        return PF_Err_OUT_OF_MEMORY;
    }
    // Copies the smaller of the two sizes; bytes gained by growing are not initialised.
    std::memcpy(moved, block->mData, size < block->mSize ? size : block->mSize);
    std::free(block->mData);
    block->mData = moved;
    block->mSize = size;
    return PF_Err_NONE;
}

bool HandleTable::IsLive(PF_Handle handle) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLive.count(reinterpret_cast<Block*>(handle)) != 0;
}

int HandleTable::LockCount(PF_Handle handle) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mLive.find(reinterpret_cast<Block*>(handle));
    // An unknown handle gives -1 and no report, unlike the module-facing operations.
    return found == mLive.end() ? -1 : (*found)->mLockCount;
}

std::size_t HandleTable::LiveCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLive.size();
}

uint64_t HandleTable::LargestRequest() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLargestRequest;
}

// Gives each unlocked block a new address, so a data pointer kept past its unlock goes stale. A
// block whose allocation fails stays where it is.
void HandleTable::MoveUnlocked()
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (Block* block : mLive) {
        if (block->mLockCount > 0) {
            continue;
        }
        char* moved = AllocateData(block->mSize);
        if (moved == nullptr) {
            continue;
        }
        std::memcpy(moved, block->mData, block->mSize);
        std::free(block->mData);
        block->mData = moved;
    }
}

void HandleTable::ReportLeaks()
{
    std::unordered_set<Block*> leaked;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Taking the whole set leaves the table empty and lets reporting run without the lock. The
        // handles count as disposed from here on.
        leaked.swap(mLive);
        mDisposed.insert(leaked.begin(), leaked.end());
    }
    for (Block* block : leaked) {
        mProblems.Report(Problem::HandleLeak, "handle " + Address(block) + " of " +
                                                  std::to_string(block->mSize) + " bytes");
        Free(block);
    }
}

void HandleTable::Free(Block* block)
{
    std::free(block->mData);
    delete block;
}

} // namespace testhost
