#include "tools/krvhost/TemporaryFiles.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace krvhost {

namespace {

// Writer threads, the sheet and the state file: a few files at once at most.
constexpr int kSlots = 16;

struct Slot {
    std::atomic<bool> mTaken{false}; // owned by a TemporaryFile
    std::atomic<bool> mReady{false}; // mPath complete: the handler may unlink it
    char mPath[PATH_MAX];
};

Slot gSlots[kSlots];

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads the slots");

int Register(const std::string& path)
{
    if (path.size() >= PATH_MAX) {
        return -1;
    }
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (gSlots[i].mTaken.compare_exchange_strong(expected, true)) {
            std::memcpy(gSlots[i].mPath, path.c_str(), path.size() + 1);
            gSlots[i].mReady.store(true);
            return i;
        }
    }
    return -1;
}

void Unregister(int slot)
{
    if (slot >= 0) {
        gSlots[slot].mReady.store(false);
        gSlots[slot].mTaken.store(false);
    }
}

} // namespace

std::string TemporaryPath(const std::string& target)
{
    const std::filesystem::path path(target);
    return (path.parent_path() / (".krvhost-" + std::to_string(getpid()) + "-" + path.filename().string())).string();
}

TemporaryFile::TemporaryFile(const std::string& target) : mTarget(target), mPath(TemporaryPath(target))
{
    // Registered before the file is created, so it is never on disk unregistered.
    mSlot = Register(mPath);
}

TemporaryFile::~TemporaryFile()
{
    if (!mCommitted) {
        std::remove(mPath.c_str());
    }
    Unregister(mSlot);
}

bool TemporaryFile::Commit()
{
    mCommitted = std::rename(mPath.c_str(), mTarget.c_str()) == 0;
    return mCommitted;
}

void RemoveTemporaryFiles()
{
    for (Slot& slot : gSlots) {
        if (slot.mReady.load()) {
            unlink(slot.mPath);
        }
    }
}

} // namespace krvhost
