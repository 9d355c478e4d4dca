/*
 * Keeps a stack of command frames per thread, linked through the scopes themselves, and checks a
 * command's counters when it ends. A scope puts its frame on top when constructed and restores the
 * outer one when destroyed, so scopes must end on the thread that made them, in reverse order.
 * Callbacks get the top frame from Enter and add to its counts.
 */
#include "testhost/ThreadGate.h"

#include <string>

#include "testhost/Host.h"

namespace testhost {

namespace {

thread_local CommandFrame* tInnermost = nullptr;

std::string CommandText(const CommandFrame& frame)
{
    return "command " + std::to_string(frame.mCmd);
}

} // namespace

CommandScope::CommandScope(Host& host, Effect* effect, PF_Cmd cmd, SmartSession* smart)
    : mOuter(tInnermost)
{
    mFrame.mHost = &host;
    mFrame.mEffect = effect;
    mFrame.mCmd = cmd;
    mFrame.mSmart = smart;
    // The pointer leads into this object, so it is valid only until the destructor puts the outer
    // frame back.
    tInnermost = &mFrame;
}

CommandScope::~CommandScope()
{
    tInnermost = mOuter;
    ProblemLog& problems = mFrame.mHost->Problems();
    // Counts are per frame: a checkout in a nested command with its checkin in the outer one
    // leaves both unbalanced.
    if (mFrame.mCounts.mCheckouts != mFrame.mCounts.mCheckins) {
        problems.Report(Problem::UnbalancedCheckout,
                        CommandText(mFrame) + ": " + std::to_string(mFrame.mCounts.mCheckouts) +
                            " checkouts, " + std::to_string(mFrame.mCounts.mCheckins) + " checkins");
    }
    if (mFrame.mCounts.mLocks != mFrame.mCounts.mUnlocks) {
        problems.Report(Problem::UnbalancedLock,
                        CommandText(mFrame) + ": " + std::to_string(mFrame.mCounts.mLocks) +
                            " locks, " + std::to_string(mFrame.mCounts.mUnlocks) + " unlocks");
    }
    if (mFrame.mHost->RequireBalancedSuites() && mFrame.mCounts.mAcquires != mFrame.mCounts.mReleases) {
        problems.Report(Problem::UnbalancedSuite,
                        CommandText(mFrame) + ": " + std::to_string(mFrame.mCounts.mAcquires) +
                            " acquisitions, " + std::to_string(mFrame.mCounts.mReleases) + " releases");
    }
}

namespace ThreadGate {

CommandFrame* Current()
{
    return tInnermost;
}

CommandFrame* Enter(const char* callback, Host* owner)
{
    // With a frame present, owner is not consulted at all.
    if (tInnermost != nullptr) {
        return tInnermost;
    }
    const std::string detail = std::string(callback) + " called from a thread with no host command";
    if (owner != nullptr) {
        owner->Problems().Report(Problem::WorkerThreadCallback, detail);
    } else {
        Host::ReportToAllLive(Problem::WorkerThreadCallback, detail);
    }
    return nullptr;
}

} // namespace ThreadGate

} // namespace testhost
