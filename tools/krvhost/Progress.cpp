/*
 * Keeps the progress state for one output stream and draws it as a bar that rewrites itself or as
 * a line per finished frame. The public calls on a display object take the mutex, update the
 * shared state and mostly end in Redraw, which decides whether the bar is drawn now. Redraw takes
 * no lock, since its callers already hold the non-recursive mutex; locking there again would
 * deadlock.
 */
#include "tools/krvhost/Progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace krvhost {

namespace {

// Rounds to whole seconds before splitting, so 59.6 gives 01:00, and 3725 gives 1:02:05. A
// negative value means unknown.
std::string Clock(double seconds)
{
    if (seconds < 0) {
        return "--:--";
    }
    const long total = long(std::lround(seconds));
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    } else {
        std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    }
    return text;
}

} // namespace

std::string RenderBar(const BarState& state, int columns, bool final)
{
    // One column stays free so that the line can't wrap; a carriage return would then reach only
    // the last row.
    const int width = std::max(columns - 1, 0);
    std::string tail = " frame " + std::to_string(state.mFrame) + "/" + std::to_string(state.mFrames);
    if (state.mPercent >= 0) {
        tail += " " + std::to_string(state.mPercent) + "%";
    }
    tail += " " + Clock(state.mElapsed) + " left " + Clock(state.mRemaining);
    std::string line;
    const int barWidth = width - int(tail.size()) - 2;
    if (barWidth >= 10) {
        // The current frame counts by its percent: frame 3 of 10 at 42% is (2 + 0.42) / 10 =
        // 0.242, which fills 10 of 45 cells.
        const double done = state.mFrames > 0
                                ? (double(state.mFrame - 1) + std::max(state.mPercent, 0) / 100.0) / double(state.mFrames)
                                : 0.0;
        const int filled = std::clamp(int(done * barWidth), 0, barWidth);
        line = "[" + std::string(size_t(filled), '#') + std::string(size_t(barWidth - filled), '.') + "]" + tail;
    } else {
        line = tail.substr(tail.find_first_not_of(' '));
    }
    if (int(line.size()) > width) {
        line.resize(size_t(width));
    }
    return "\r" + line + "\x1b[K" + (final ? "\n" : "");
}

ProgressDisplay::ProgressDisplay(Mode mode, std::FILE* out) : mMode(mode), mOut(out) {}

ProgressDisplay::Mode ProgressDisplay::ModeFor(bool quiet)
{
    if (quiet) {
        return Mode::Quiet;
    }
    return isatty(STDERR_FILENO) ? Mode::Bar : Mode::Lines;
}

int ProgressDisplay::Columns() const
{
    winsize size{};
    if (ioctl(fileno(mOut), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

void ProgressDisplay::StartFrame(int64_t index, int64_t count)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mState.mFrame = index;
    mState.mFrames = count;
    // Otherwise the new frame would start with the previous one's percent.
    mState.mPercent = -1;
}

void ProgressDisplay::FinishFrame(int64_t index, int64_t count, double seconds)
{
    std::lock_guard<std::mutex> lock(mMutex);
    ++mFinished;
    mFrameSeconds += seconds;
    if (mMode == Mode::Lines) {
        std::fprintf(mOut, "krvhost: frame %lld of %lld done (%.2f s)\n", static_cast<long long>(index),
                     static_cast<long long>(count), seconds);
        std::fflush(mOut);
        return;
    }
    Redraw(true);
}

void ProgressDisplay::Finish()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mMode == Mode::Bar && mShown) {
        mState.mElapsed = std::chrono::duration<double>(Clock::now() - mStart).count();
        std::fputs(RenderBar(mState, Columns(), true).c_str(), mOut);
        std::fflush(mOut);
        mShown = false;
    }
}

void ProgressDisplay::Message(const std::string& text)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // mShown also means that the half second in Redraw has passed, so the forced redraw below does
    // bring the bar back.
    if (mShown) {
        std::fputs("\r\x1b[K", mOut);
    }
    std::fprintf(mOut, "krvhost: %s\n", text.c_str());
    std::fflush(mOut);
    if (mShown) {
        Redraw(true);
    }
}

void ProgressDisplay::OnAbortCheck()
{
    std::lock_guard<std::mutex> lock(mMutex);
    Redraw(false);
}

void ProgressDisplay::OnProgress(int32_t current, int32_t total)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (total > 0) {
        // Widened to 64 bits because current * 100 can overflow 32. A total of zero or less keeps
        // the last percent.
        mState.mPercent = int(std::clamp<int64_t>(int64_t(current) * 100 / total, 0, 100));
    }
    Redraw(false);
}

void ProgressDisplay::Redraw(bool force)
{
    if (mMode != Mode::Bar) {
        return;
    }
    const Clock::time_point now = Clock::now();
    mState.mElapsed = std::chrono::duration<double>(now - mStart).count();
    // Short work shows no bar; a redraw at most ten times a second.
    if (mState.mElapsed < 0.5 || (!force && now - mLastDraw < std::chrono::milliseconds(100))) {
        return;
    }
    mLastDraw = now;
    // Mean time per finished frame times the frames left: 4 of 10 done in 10 s gives 2.5 * 6 = 15
    // s.
    mState.mRemaining = mFinished > 0 ? mFrameSeconds / double(mFinished) * double(mState.mFrames - mFinished) : -1;
    std::fputs(RenderBar(mState, Columns(), false).c_str(), mOut);
    std::fflush(mOut);
    mShown = true;
}

} // namespace krvhost
