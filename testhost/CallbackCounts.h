// Callbacks of one command that must pair up: checkouts and checkins, handle locks and
// unlocks, suite acquisitions and releases.
#pragma once

#include <cstdint>

namespace testhost {

struct CallbackCounts {
    int64_t mCheckouts = 0;
    int64_t mCheckins = 0;
    int64_t mLocks = 0;
    int64_t mUnlocks = 0;
    int64_t mAcquires = 0;
    int64_t mReleases = 0;
};

} // namespace testhost
