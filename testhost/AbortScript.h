// The user's patience: when the abort and progress callbacks answer "stop". Tests script it
// and read back the progress the module reported; a program with a live user points it at a
// stop flag its signal handler sets and listens to the calls instead of recording them.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace testhost {

// Told of every abort check and progress report, on the thread that made it.
class ProgressListener {
public:
    virtual ~ProgressListener() = default;
    virtual void OnAbortCheck() {}
    virtual void OnProgress(int32_t current, int32_t total) = 0;
};

class AbortScript {
public:
    // Never stop (the default).
    void Never();
    // Stop from the n-th check on (1-based; abort and progress calls count alike).
    void FromCall(int64_t n);
    // Stop at the n-th check only.
    void AtCall(int64_t n);

    // Every check answers "stop" while *flag is set. The flag is only read, without a lock,
    // so a signal handler may set it; it must outlive the host's use. Null: no live stop.
    void WatchStop(const std::atomic<bool>* flag);
    // Progress goes to listener instead of the recording (null: record again). The listener
    // must outlive the host's use.
    void SetListener(ProgressListener* listener);

    // Counts one abort check and answers whether the user stopped.
    bool CheckAbort();
    // Records (or passes on) one progress report and answers whether the user stopped.
    bool ReportProgress(int32_t current, int32_t total);

    int64_t Checks() const;
    std::vector<std::pair<int32_t, int32_t>> Progress() const;

private:
    bool NextAnswer(); // caller holds mMutex
    bool LiveStop() const;
    ProgressListener* Listener() const;

    static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the stop");
    std::atomic<const std::atomic<bool>*> mStop{nullptr};
    std::atomic<ProgressListener*> mListener{nullptr};

    enum class Mode { Never, From, At };
    mutable std::mutex mMutex;
    Mode mMode = Mode::Never;
    int64_t mTrigger = 0;
    int64_t mChecks = 0;
    std::vector<std::pair<int32_t, int32_t>> mProgress;
};

} // namespace testhost
