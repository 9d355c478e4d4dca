// The basic suite (PF_InData.pica_basicP): suites by name and version from the host of the
// command this thread carries.
#include <cstring>

#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/ThreadGate.h"

namespace testhost {

namespace {

// Outside a command the suite comes from any live host, and such an acquisition is not counted
// anywhere in this function.
SPErr AcquireSuite(const char* name, int32_t version, const void** suite)
{
    CommandFrame* frame = ThreadGate::Enter("AcquireSuite", nullptr);
    Host* host = frame != nullptr ? frame->mHost : Host::AnyLive();
    if (host == nullptr) {
        // With no host to ask, the output is cleared so the caller cannot go on using an old suite
        // pointer.
        if (suite != nullptr) {
            *suite = nullptr;
        }
        return kSPSuiteNotFoundError;
    }
    const SPErr err = host->Suites().Acquire(name, version, suite);
    // Only successful acquisitions made within a command count, because a failed one needs no
    // release. ReleaseSuite follows the same rule, so the two counts can be compared for the
    // command.
    if (err == kSPNoError && frame != nullptr) {
        ++frame->mCounts.mAcquires;
    }
    return err;
}

SPErr ReleaseSuite(const char* name, int32_t version)
{
    CommandFrame* frame = ThreadGate::Enter("ReleaseSuite", nullptr);
    Host* host = frame != nullptr ? frame->mHost : Host::AnyLive();
    if (host == nullptr) {
        return kSPSuiteNotFoundError;
    }
    // The registry judges whether the release is valid; a refused one leaves mReleases unchanged.
    const SPErr err = host->Suites().Release(name, version);
    if (err == kSPNoError && frame != nullptr) {
        ++frame->mCounts.mReleases;
    }
    return err;
}

// A null name equals nothing, not even another null, and strcmp is never given one.
int32_t IsEqual(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0 ? 1 : 0;
}

} // namespace

SPBasicSuite* BasicSuite()
{
    static SPBasicSuite sSuite = {AcquireSuite, ReleaseSuite, IsEqual};
    return &sSuite;
}

} // namespace testhost
