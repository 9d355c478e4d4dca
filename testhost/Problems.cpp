/*
 * Gathers reports of misbehaviour in arrival order and answers questions about them as counts,
 * copies or text. Each ProblemLog method takes the same mutex for its whole body, so reports can
 * arrive from several threads while a test reads. That mutex is not recursive, so these methods
 * must not call one another.
 */
#include "testhost/Problems.h"

namespace testhost {

const char* ProblemName(Problem problem)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point at a
    // new Problem that has no text. The return after the switch serves values outside the enum.
    switch (problem) {
    case Problem::WorkerThreadCallback: return "callback from a worker thread";
    case Problem::UnknownEffectRef: return "unknown effect reference";
    case Problem::BadCallbackArgument: return "bad callback argument";
    case Problem::UnknownHandle: return "unknown handle";
    case Problem::DoubleDispose: return "handle disposed twice";
    case Problem::HandleLeak: return "handle leaked";
    case Problem::UnbalancedLock: return "unbalanced handle locks";
    case Problem::UnbalancedCheckout: return "unbalanced parameter checkouts";
    case Problem::UnbalancedSuite: return "unbalanced suite acquisitions";
    case Problem::BadParamDeclaration: return "bad parameter declaration";
    case Problem::BadCheckin: return "checkin without checkout";
    case Problem::GuardOverrun: return "write outside a world";
    case Problem::WorldLeak: return "world leaked";
    }
    return "unknown problem";
}

void ProblemLog::Report(Problem kind, std::string detail)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mReports.push_back({kind, std::move(detail)});
}

std::size_t ProblemLog::Count(Problem kind) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::size_t count = 0;
    for (const ProblemReport& report : mReports) {
        count += report.mKind == kind ? 1 : 0;
    }
    return count;
}

std::size_t ProblemLog::Total() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mReports.size();
}

std::vector<ProblemReport> ProblemLog::All() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The copy is made before the lock is released, so the caller can walk it while new reports
    // arrive.
    return mReports;
}

void ProblemLog::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mReports.clear();
}

std::string ProblemLog::Describe() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::string text;
    for (const ProblemReport& report : mReports) {
        // ProblemName takes no lock, so it can be called here. A HandleLeak with detail "id 7"
        // becomes the line "handle leaked: id 7"; an empty log gives an empty string.
        text += ProblemName(report.mKind);
        text += ": ";
        text += report.mDetail;
        text += '\n';
    }
    return text;
}

} // namespace testhost
