// What the test host noticed the module doing wrong. Tests assert on these reports instead
// of the host crashing or stopping.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace testhost {

enum class Problem {
    WorkerThreadCallback, // a host callback from a thread that carries no host command
    UnknownEffectRef,     // a callback with an effect reference the host never gave out
    BadCallbackArgument,  // null or out-of-range arguments to a callback
    UnknownHandle,        // a handle the host never made
    DoubleDispose,        // a handle disposed of twice
    HandleLeak,           // a handle still alive when the host checks for leaks
    UnbalancedLock,       // handle locks and unlocks differ at the end of a command
    UnbalancedCheckout,   // parameter checkouts and checkins differ at the end of a command
    UnbalancedSuite,      // suites acquired but not released in a command (opt-in)
    BadParamDeclaration,  // add_param with a record the host cannot accept
    BadCheckin,           // checkin of a record the host did not check out
    GuardOverrun,         // pixels written outside a world's buffer
    WorldLeak,            // a host world not disposed of
};

const char* ProblemName(Problem problem);

struct ProblemReport {
    Problem mKind;
    std::string mDetail;
};

class ProblemLog {
public:
    void Report(Problem kind, std::string detail);
    std::size_t Count(Problem kind) const;
    std::size_t Total() const;
    std::vector<ProblemReport> All() const;
    void Clear();
    // One line per report, for test failure messages.
    std::string Describe() const;

private:
    mutable std::mutex mMutex;
    std::vector<ProblemReport> mReports;
};

} // namespace testhost
