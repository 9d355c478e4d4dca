// The suites the host offers, by (name, version). Any suite can be withdrawn so the module's
// fall-back for a missing suite runs; acquisitions and releases are counted.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "aesdk/sp_basic.h"

namespace testhost {

class SuiteRegistry {
public:
    // table must outlive the registry (the default suites are static tables).
    void Offer(const std::string& name, int32_t version, const void* table);
    void Withdraw(const std::string& name, int32_t version);
    // Withdraws every version of the suite.
    void WithdrawAll(const std::string& name);
    bool IsOffered(const std::string& name, int32_t version) const;

    // kSPSuiteNotFoundError and a null table for a suite that is not offered.
    SPErr Acquire(const char* name, int32_t version, const void** suite);
    SPErr Release(const char* name, int32_t version);

    int64_t Acquisitions(const std::string& name, int32_t version) const;
    int64_t Releases(const std::string& name, int32_t version) const;
    int64_t FailedAcquisitions() const;

private:
    using Key = std::pair<std::string, int32_t>;
    struct Entry {
        const void* mTable = nullptr;
        bool mOffered = false;
        int64_t mAcquired = 0;
        int64_t mReleased = 0;
    };

    mutable std::mutex mMutex;
    std::map<Key, Entry> mEntries;
    int64_t mFailed = 0;
};

} // namespace testhost
