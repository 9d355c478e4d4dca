/*
 * Answers abort and progress callbacks from a scripted trigger combined with a live stop flag.
 * Both kinds of call advance one counter under mMutex, while the flag and listener are atomics
 * read without it. Listeners run before the lock is taken, so they may call back into the script.
 */
#include "testhost/AbortScript.h"

namespace testhost {

void AbortScript::Never()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMode = Mode::Never;
}

// The trigger is counted from the checks already made: after 5 checks, FromCall(2) sets 7, so the
// 6th check continues and the 7th stops.
void AbortScript::FromCall(int64_t n)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMode = Mode::From;
    mTrigger = mChecks + n;
}

void AbortScript::AtCall(int64_t n)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMode = Mode::At;
    mTrigger = mChecks + n;
}

bool AbortScript::NextAnswer()
{
    ++mChecks;
    switch (mMode) {
    case Mode::Never: return false;
    case Mode::From: return mChecks >= mTrigger;
    case Mode::At: return mChecks == mTrigger;
    }
    return false;
}

void AbortScript::WatchStop(const std::atomic<bool>* flag) { mStop.store(flag); }

void AbortScript::SetListener(ProgressListener* listener) { mListener.store(listener); }

bool AbortScript::LiveStop() const
{
    const std::atomic<bool>* flag = mStop.load();
    return flag != nullptr && flag->load();
}

ProgressListener* AbortScript::Listener() const { return mListener.load(); }

bool AbortScript::CheckAbort()
{
    if (ProgressListener* listener = Listener()) {
        listener->OnAbortCheck();
    }
    bool stop = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        stop = NextAnswer();
    }
    // The scripted answer is taken first, so the check is counted even when the live flag alone
    // would stop.
    return stop || LiveStop();
}

bool AbortScript::ReportProgress(int32_t current, int32_t total)
{
    ProgressListener* listener = Listener();
    if (listener != nullptr) {
        listener->OnProgress(current, total);
    }
    bool stop = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (listener == nullptr) {
            mProgress.emplace_back(current, total);
        }
        stop = NextAnswer();
    }
    return stop || LiveStop();
}

int64_t AbortScript::Checks() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mChecks;
}

std::vector<std::pair<int32_t, int32_t>> AbortScript::Progress() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mProgress;
}

} // namespace testhost
