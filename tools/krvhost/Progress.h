// What krvhost shows while it works: a progress bar on a terminal, one line per finished frame
// otherwise (farm logs), nothing with --quiet. The suite calls abort rather than progress while
// it waits on its jobs, so the bar is redrawn on either and never depends on percent arriving.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "testhost/AbortScript.h"

namespace krvhost {

struct BarState {
    int64_t mFrame = 1;  // 1-based, of mFrames
    int64_t mFrames = 1;
    int mPercent = -1;   // the suite's last report, -1 none
    double mElapsed = 0; // seconds
    double mRemaining = -1; // seconds, -1 unknown
};
// One redraw of the bar: carriage return, at most columns - 1 visible characters, erase to
// the end of the line; with final a newline ends it.
std::string RenderBar(const BarState& state, int columns, bool final);

class ProgressDisplay : public testhost::ProgressListener {
public:
    enum class Mode { Quiet, Lines, Bar };
    ProgressDisplay(Mode mode, std::FILE* out);
    static Mode ModeFor(bool quiet); // a bar when standard error is a terminal

    void StartFrame(int64_t index, int64_t count); // 1-based
    void FinishFrame(int64_t index, int64_t count, double seconds); // 1-based
    void Finish(); // ends the bar's line
    // A message while the bar is shown: the bar's line is cleared first.
    void Message(const std::string& text);

    void OnAbortCheck() override;
    void OnProgress(int32_t current, int32_t total) override;

private:
    void Redraw(bool force);
    int Columns() const;

    Mode mMode;
    std::FILE* mOut;
    std::mutex mMutex;
    using Clock = std::chrono::steady_clock;
    Clock::time_point mStart = Clock::now();
    Clock::time_point mLastDraw{};
    bool mShown = false;
    BarState mState;
    double mFrameSeconds = 0; // summed over finished frames
    int64_t mFinished = 0;
};

} // namespace krvhost
