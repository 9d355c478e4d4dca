#include "compat/MemoryHandles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

namespace {

// The master pointer is the first member, so a Handle is the address of a Block.
struct Block {
    char* mData;
    std::size_t mSize;
    std::size_t mCapacity;
    int mLockCount;
};

// Live blocks; a handle is only dereferenced after it is found here.
struct Registry {
    std::mutex mMutex;
    std::unordered_set<Block*> mLive;
};

Registry& TheRegistry()
{
    static Registry* sRegistry = new Registry; // never destroyed: handles may outlive statics
    return *sRegistry;
}

// Larger requests come from overflowed size computations; they fail as out of memory
// without asking the allocator.
constexpr std::size_t kMaxHandleSize = std::size_t(1) << 40;

thread_local OSErr tLastError = noErr;

OSErr SetError(OSErr err)
{
    tLastError = err;
    return err;
}

Block* AsBlock(Handle handle)
{
    return reinterpret_cast<Block*>(handle);
}

// Caller holds the registry mutex.
Block* FindLive(Registry& registry, Handle handle)
{
    if (handle == nullptr) {
        return nullptr;
    }
    auto found = registry.mLive.find(AsBlock(handle));
    return found == registry.mLive.end() ? nullptr : *found;
}

char* AllocateData(std::size_t capacity)
{
    if (capacity > kMaxHandleSize) {
        return nullptr;
    }
    return static_cast<char*>(std::malloc(std::max<std::size_t>(capacity, 1)));
}

// Runs action on the live block of handle under the registry mutex and records its result;
// an unknown handle records nilHandleErr and runs nothing.
template <typename Action>
void WithLiveBlock(Handle handle, Action action)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    Block* block = FindLive(registry, handle);
    SetError(block == nullptr ? OSErr(nilHandleErr) : OSErr(action(*block)));
}

OSErr Resize(Block& block, std::size_t size)
{
    if (size <= block.mCapacity && (block.mLockCount > 0 || size <= block.mSize)) {
        // Shrinking, or growing a locked block within its capacity: the block stays.
        block.mSize = size;
        return noErr;
    }
    if (block.mLockCount > 0) {
        return memLockedErr;
    }
    // Growth by half again keeps repeated appends linear.
    const std::size_t capacity = std::max(size, block.mSize + block.mSize / 2);
    char* moved = AllocateData(capacity);
    if (moved == nullptr) {
        return memFullErr;
    }
    std::memcpy(moved, block.mData, block.mSize);
    std::free(block.mData);
    block.mData = moved;
    block.mSize = size;
    block.mCapacity = capacity;
    return noErr;
}

Handle MakeHandle(Size byteCount, bool clear)
{
    if (byteCount < 0) {
        SetError(paramErr);
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(byteCount);
    Block* block = new (std::nothrow) Block{AllocateData(size), size, size, 0};
    if (block == nullptr || block->mData == nullptr) {
        delete block;
        SetError(memFullErr);
        return nullptr;
    }
    if (clear) {
        std::memset(block->mData, 0, size);
    }
    Registry& registry = TheRegistry();
    {
        std::lock_guard<std::mutex> lock(registry.mMutex);
        registry.mLive.insert(block);
    }
    SetError(noErr);
    return reinterpret_cast<Handle>(block);
}

} // namespace

Handle NewHandle(Size byteCount)
{
    return MakeHandle(byteCount, false);
}

Handle NewHandleClear(Size byteCount)
{
    return MakeHandle(byteCount, true);
}

void DisposeHandle(Handle handle)
{
    Registry& registry = TheRegistry();
    Block* block = nullptr;
    {
        std::lock_guard<std::mutex> lock(registry.mMutex);
        block = FindLive(registry, handle);
        if (block != nullptr) {
            registry.mLive.erase(block);
        }
    }
    if (block == nullptr) {
        SetError(nilHandleErr);
        return;
    }
    std::free(block->mData);
    delete block;
    SetError(noErr);
}

void HLock(Handle handle)
{
    WithLiveBlock(handle, [](Block& block) {
        ++block.mLockCount;
        return noErr;
    });
}

void HUnlock(Handle handle)
{
    WithLiveBlock(handle, [](Block& block) {
        if (block.mLockCount == 0) {
            return OSErr(paramErr);
        }
        --block.mLockCount;
        return OSErr(noErr);
    });
}

Size GetHandleSize(Handle handle)
{
    Size size = 0;
    WithLiveBlock(handle, [&size](Block& block) {
        size = static_cast<Size>(block.mSize);
        return noErr;
    });
    return size;
}

void SetHandleSize(Handle handle, Size newSize)
{
    if (newSize < 0) {
        SetError(paramErr);
        return;
    }
    WithLiveBlock(handle, [size = static_cast<std::size_t>(newSize)](Block& block) {
        return Resize(block, size);
    });
}

OSErr MemError()
{
    return tLastError;
}

namespace MemoryHandles {

int LockCount(Handle handle)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    Block* block = FindLive(registry, handle);
    return block == nullptr ? -1 : block->mLockCount;
}

bool IsLive(Handle handle)
{
    return LockCount(handle) >= 0;
}

std::size_t LiveCount()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    return registry.mLive.size();
}

} // namespace MemoryHandles
