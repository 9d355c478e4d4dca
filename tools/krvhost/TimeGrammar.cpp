/*
 * Turns typed frame rates, frame ranges, times and file name patterns into numbers, and converts
 * between frame numbers and effect time. The parsers take the whole text or nothing: they return
 * false with a message that quotes the input. A parsed time stays independent of the shot until
 * EffectTime combines it with the shot's first frame and rate. FrameTime and FrameAt then go
 * between frames and units of that same rate, so one shot must use one FrameRate throughout. No
 * state is kept between calls.
 */
#include "tools/krvhost/TimeGrammar.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace krvhost {

namespace {

// With the largest step ParseFrameRate accepts, 1000000, a frame this high gives about 1e15 units,
// which int64_t holds easily.
constexpr int64_t kLargestFrame = 999999999;

// Succeeds only if the digits reach the end of the text, so "12x", " 12" and numbers too large for
// int64_t are refused. A minus sign is accepted; callers check the range themselves.
bool ParseInt64(std::string_view text, int64_t* value)
{
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end;
}

bool ParseDouble(std::string_view text, double* value)
{
    if (text.empty() || text.front() == '+') {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    // from_chars also reads "inf" and "nan", which the isfinite test refuses.
    return ec == std::errc() && ptr == end && std::isfinite(*value);
}

} // namespace

bool ParseFrameRate(std::string_view text, FrameRate* rate, std::string* error)
{
    struct Named {
        const char* mText;
        FrameRate mRate;
    };
    // These are matched as text because the integer parser below would refuse the decimal point,
    // and because the true rates are fractions over 1001.
    static constexpr Named kNamed[] = {{"23.976", {24000, 1001}}, {"29.97", {30000, 1001}},
                                       {"59.94", {60000, 1001}}};
    for (const Named& named : kNamed) {
        if (text == named.mText) {
            *rate = named.mRate;
            return true;
        }
    }
    const std::size_t slash = text.find('/');
    int64_t numerator = 0;
    int64_t denominator = 1;
    const bool parsed = slash == std::string_view::npos
                            ? ParseInt64(text, &numerator)
                            : ParseInt64(text.substr(0, slash), &numerator) &&
                                  ParseInt64(text.substr(slash + 1), &denominator);
    if (!parsed || numerator < 1 || denominator < 1 || numerator > 1000000 ||
        denominator > 1000000 || numerator / denominator > 1000) {
        *error = "bad frame rate \"" + std::string(text) +
                 "\" (24, 25, 30, 23.976, 29.97, 59.94 or N/D, up to 1000 frames a second)";
        return false;
    }
    // A whole rate gets 100 units per frame: "24" becomes 2400 over 100. The range check has held
    // the numerator to 1000 here, so the product fits. "30000/1001" is kept as written, one frame
    // being 1001 units.
    if (denominator == 1) {
        *rate = {uint32_t(numerator * 100), 100};
    } else {
        *rate = {uint32_t(numerator), int32_t(denominator)};
    }
    return true;
}

FrameRate FrameRateFromValue(double fps)
{
    static constexpr FrameRate kDropRates[] = {{24000, 1001}, {30000, 1001}, {60000, 1001}};
    for (const FrameRate& rate : kDropRates) {
        // The tolerance takes in values rounded to two decimals: 23.98 is 0.004 from 24000/1001
        // and matches, while 24 is 0.024 away and does not.
        if (std::fabs(fps - rate.FramesPerSecond()) < 0.005) {
            return rate;
        }
    }
    // Written as a negation so that NaN also lands here and gets the default rate of 2400 over
    // 100.
    if (!(fps >= 1 && fps <= 1000)) {
        return {};
    }
    return {uint32_t(std::lround(fps * 100)), 100};
}

bool ParseFrameRange(std::string_view text, FrameRange* range, std::string* error)
{
    // The search starts after the first character, so in "-5" the sign stays with the number and
    // the text is refused as negative. A lone "7" sets both ends to 7, a range of one frame.
    const std::size_t dash = text.find('-', 1);
    int64_t first = 0;
    int64_t last = 0;
    const bool parsed = dash == std::string_view::npos
                            ? ParseInt64(text, &first) && (last = first, true)
                            : ParseInt64(text.substr(0, dash), &first) &&
                                  ParseInt64(text.substr(dash + 1), &last);
    if (!parsed || first < 0 || last < first || last > kLargestFrame) {
        *error = "bad frame range \"" + std::string(text) +
                 "\" (A-B or A, frame numbers from 0 with A <= B)";
        return false;
    }
    *range = {first, last};
    return true;
}

bool ParseTime(std::string_view text, TimeSpec* time, std::string* error)
{
    const auto fail = [&] {
        *error = "bad time \"" + std::string(text) +
                 "\" (seconds after the shot's first frame as 2s or 1.5s, or a frame number as 48f)";
        return false;
    };
    if (text.size() < 2) {
        return fail();
    }
    const char unit = text.back();
    const std::string_view number = text.substr(0, text.size() - 1);
    if (unit == 'f') {
        int64_t frame = 0;
        // The frame number is absolute, not relative to the shot; whether it lies inside the shot
        // is not checked here.
        if (!ParseInt64(number, &frame) || frame < 0 || frame > kLargestFrame) {
            return fail();
        }
        *time = {true, 0, frame};
        return true;
    }
    if (unit == 's') {
        double seconds = 0;
        if (!ParseDouble(number, &seconds) || seconds < 0 || seconds > 1e6) {
            return fail();
        }
        *time = {false, seconds, 0};
        return true;
    }
    return fail();
}

int64_t FrameTime(int64_t frame, int64_t shotFirst, const FrameRate& rate)
{
    return (frame - shotFirst) * rate.mStep;
}

int64_t EffectTime(const TimeSpec& when, int64_t shotFirst, const FrameRate& rate)
{
    if (when.mIsFrame) {
        return FrameTime(when.mFrame, shotFirst, rate);
    }
    // Seconds already count from the shot's first frame, so shotFirst plays no part: 1.5s at 2400
    // units a second is 3600. Frame 48 of a shot that starts at 24 is 24 steps of 100, or 2400.
    return std::llround(when.mSeconds * double(rate.mScale));
}

int64_t FrameAt(int64_t time, int64_t shotFirst, const FrameRate& rate)
{
    // A time rounded from seconds may sit a unit below its frame.
    const double frames = double(time) / double(rate.mStep);
    // Floor, unlike a cast alone, puts a time before the shot in an earlier frame: with a step of
    // 100, time 250 is shotFirst + 2 and time -1 is shotFirst - 1.
    return shotFirst + int64_t(std::floor(frames + 1e-6));
}

std::string FramePattern::Name(int64_t frame) const
{
    if (!mHasPlaceholder) {
        return mPrefix;
    }
    char digits[32];
    // The width is a minimum, so a longer number is printed whole: 4 digits give "0012" and
    // "12345". Width 0, from "%d", adds no padding.
    std::snprintf(digits, sizeof digits, "%0*lld", mDigits, static_cast<long long>(frame));
    return mPrefix + digits + mSuffix;
}

bool ParsePattern(std::string_view path, FramePattern* pattern, std::string* error)
{
    *pattern = {};
    const auto fail = [&](const char* why) {
        *error = "bad file name pattern \"" + std::string(path) + "\": " + why +
                 " (one %04d, %d or run of '#', one digit each)";
        return false;
    };
    std::size_t at = std::string_view::npos;
    std::size_t length = 0;
    int digits = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        std::size_t found = 0;
        int width = 0;
        if (path[i] == '%') {
            std::size_t j = i + 1;
            if (j < path.size() && path[j] == '%') {
                return fail("'%%' is not supported");
            }
            // At most two width digits are read, so "%123d" stops at the 3 and is refused for the
            // missing d.
            while (j < path.size() && path[j] >= '0' && path[j] <= '9' && j - i <= 2) {
                width = width * 10 + (path[j] - '0');
                ++j;
            }
            if (j >= path.size() || path[j] != 'd') {
                return fail("'%' must be followed by d or a width and d");
            }
            found = j + 1 - i;
        } else if (path[i] == '#') {
            std::size_t j = i;
            while (j < path.size() && path[j] == '#') {
                ++j;
            }
            found = j - i;
            width = int(found);
        } else {
            continue;
        }
        if (at != std::string_view::npos) {
            return fail("more than one frame placeholder");
        }
        if (width > 18) {
            return fail("too many digits");
        }
        at = i;
        length = found;
        digits = width;
        // The loop adds the last step itself. In "shot_####.png" i moves from 5 to 8 and goes on
        // at the dot, leaving "shot_" as prefix, ".png" as suffix and 4 digits.
        i += found - 1;
    }
    if (at == std::string_view::npos) {
        pattern->mPrefix = path;
        return true;
    }
    pattern->mPrefix = path.substr(0, at);
    pattern->mSuffix = path.substr(at + length);
    pattern->mDigits = digits;
    pattern->mHasPlaceholder = true;
    return true;
}

} // namespace krvhost
