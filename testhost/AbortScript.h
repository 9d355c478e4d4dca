// The user's patience, scripted: when the abort and progress callbacks answer "stop", and a
// log of the progress the module reported.
#pragma once

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace testhost {

class AbortScript {
public:
    // Never stop (the default).
    void Never();
    // Stop from the n-th check on (1-based; abort and progress calls count alike).
    void FromCall(int64_t n);
    // Stop at the n-th check only.
    void AtCall(int64_t n);

    // Counts one abort check and answers whether the user stopped.
    bool CheckAbort();
    // Records one progress report and answers whether the user stopped.
    bool ReportProgress(int32_t current, int32_t total);

    int64_t Checks() const;
    std::vector<std::pair<int32_t, int32_t>> Progress() const;

private:
    bool NextAnswer(); // caller holds mMutex

    enum class Mode { Never, From, At };
    mutable std::mutex mMutex;
    Mode mMode = Mode::Never;
    int64_t mTrigger = 0;
    int64_t mChecks = 0;
    std::vector<std::pair<int32_t, int32_t>> mProgress;
};

} // namespace testhost
