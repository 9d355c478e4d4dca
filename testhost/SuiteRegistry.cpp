/*
 * Answers suite lookups from a map of (name, version) entries, each holding a table pointer, an
 * offered flag and its own counters. Withdrawing only clears the flag and leaves the entry in
 * place, so its counts survive. Acquire and Release update the counters that the query methods
 * read. The map and the failure count are shared state, and every method takes mMutex before it
 * touches them.
 */
#include "testhost/SuiteRegistry.h"

namespace testhost {

void SuiteRegistry::Offer(const std::string& name, int32_t version, const void* table)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The first offer creates the entry. A repeated offer replaces the table but keeps the counts,
    // and a null table leaves the entry present but not offered.
    Entry& entry = mEntries[{name, version}];
    entry.mTable = table;
    entry.mOffered = table != nullptr;
}

void SuiteRegistry::Withdraw(const std::string& name, int32_t version)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mEntries.find({name, version});
    if (found != mEntries.end()) {
        found->second.mOffered = false;
    }
}

void SuiteRegistry::WithdrawAll(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto& [key, entry] : mEntries) {
        if (key.first == name) {
            entry.mOffered = false;
        }
    }
}

bool SuiteRegistry::IsOffered(const std::string& name, int32_t version) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mEntries.find({name, version});
    return found != mEntries.end() && found->second.mOffered;
}

SPErr SuiteRegistry::Acquire(const char* name, int32_t version, const void** suite)
{
    // Cleared before the checks, so a failing call never leaves an old pointer in the caller's
    // variable.
    if (suite != nullptr) {
        *suite = nullptr;
    }
    if (name == nullptr || suite == nullptr) {
        return kSPBadParameterError;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mEntries.find({name, version});
    if (found == mEntries.end() || !found->second.mOffered) {
        // Counts unknown and withdrawn suites alike; calls with null arguments have already
        // returned and are not counted.
        ++mFailed;
        return kSPSuiteNotFoundError;
    }
    ++found->second.mAcquired;
    *suite = found->second.mTable;
    return kSPNoError;
}

SPErr SuiteRegistry::Release(const char* name, int32_t version)
{
    if (name == nullptr) {
        return kSPBadParameterError;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mEntries.find({name, version});
    // A withdrawn suite still takes back what was acquired before the withdrawal.
    if (found == mEntries.end() || found->second.mReleased >= found->second.mAcquired) {
        return kSPSuiteNotFoundError;
    }
    // Reached only while releases are below acquisitions: after two acquisitions, a third release
    // is refused and not counted.
    ++found->second.mReleased;
    return kSPNoError;
}

int64_t SuiteRegistry::Acquisitions(const std::string& name, int32_t version) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mEntries.find({name, version});
    return found == mEntries.end() ? 0 : found->second.mAcquired;
}

int64_t SuiteRegistry::Releases(const std::string& name, int32_t version) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mEntries.find({name, version});
    return found == mEntries.end() ? 0 : found->second.mReleased;
}

int64_t SuiteRegistry::FailedAcquisitions() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFailed;
}

} // namespace testhost
