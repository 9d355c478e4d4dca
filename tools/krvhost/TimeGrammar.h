// Frame rates, the shot's timeline, times ("2s", "48f"), frame ranges ("A-B") and file name
// patterns ("%04d" or a run of '#').
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace krvhost {

// Effect time units: mScale per second, mStep per frame.
struct FrameRate {
    uint32_t mScale = 2400;
    int32_t mStep = 100;
    double FramesPerSecond() const { return double(mScale) / double(mStep); }
};

// 24, 25, 30, 23.976, 29.97, 59.94 or N/D.
bool ParseFrameRate(std::string_view text, FrameRate* rate, std::string* error);
// The rate nearest a file's FramesPerSecond metadata: the common broadcast rates exactly.
FrameRate FrameRateFromValue(double fps);

struct FrameRange {
    int64_t mFirst = 0;
    int64_t mLast = 0;
    int64_t Count() const { return mLast - mFirst + 1; }
};
// "A-B" or "A"; frame numbers from 0 up, A <= B.
bool ParseFrameRange(std::string_view text, FrameRange* range, std::string* error);

// A time as written: seconds after the shot's first frame, or a frame number.
struct TimeSpec {
    bool mIsFrame = false;
    double mSeconds = 0;
    int64_t mFrame = 0;
};
bool ParseTime(std::string_view text, TimeSpec* time, std::string* error);
// Effect time of a parsed time on the shot that starts at frame shotFirst.
int64_t EffectTime(const TimeSpec& when, int64_t shotFirst, const FrameRate& rate);
// Effect time of frame number frame.
int64_t FrameTime(int64_t frame, int64_t shotFirst, const FrameRate& rate);
// The frame number shown at effect time t: shotFirst + floor(t / step), with a tolerance for
// times rounded from seconds.
int64_t FrameAt(int64_t time, int64_t shotFirst, const FrameRate& rate);

// A file name with at most one frame placeholder.
struct FramePattern {
    std::string mPrefix;
    std::string mSuffix;
    int mDigits = 0; // minimum digits, zero padded
    bool mHasPlaceholder = false;
    std::string Name(int64_t frame) const;
};
bool ParsePattern(std::string_view path, FramePattern* pattern, std::string* error);

} // namespace krvhost
