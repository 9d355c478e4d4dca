/*
 * Turns command-line arguments into the shot's timeline and into parameter values stored in the
 * effect. ParseTimeline settles the frame rate and the first frame, and ApplyParameters needs
 * both, because key times are measured from that frame. Supervised parameters are announced to the
 * filter after a change, which can alter other records, so the parameters are described afresh for
 * each assignment. Bad argument text ends in a Failure with the usage status.
 */
#include "tools/krvhost/Parameters.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "tools/krvhost/PresetHeader.h"
#include "tools/krvhost/ValueGrammar.h"

namespace krvhost {

namespace {

// Does nothing for a parameter without the supervise flag. The parameter update follows the
// change, and goes out only where the session's out flags ask for it.
void SendChanged(Session& session, const ParamInfo& param)
{
    if (param.mDeclared.flags & PF_ParamFlag_SUPERVISE) {
        session.Check(session.Dispatcher().UserChangedParam(PF_ParamIndex(param.mIndex)), "a parameter change");
        if (session.OutFlags() & PF_OutFlag_SEND_UPDATE_PARAMS_UI) {
            session.Check(session.Dispatcher().UpdateParamsUI(), "the parameter update");
        }
    }
}

void Supervise(Session& session, const ParamInfo& param, Report& report)
{
    SendChanged(session, param);
    // Read again from the store because param is a copy made before the change, and the filter may
    // have disabled the parameter since.
    if (session.Effect().Params().Declared(param.mIndex).ui_flags & PF_PUI_DISABLED) {
        report.Warn("\"" + param.mPath + "\" is disabled by the filter's other settings; its value may be ignored");
    }
}

// A supervised parameter's static value or keys, to see what a preset load changed.
std::string Fingerprint(const testhost::ParamStore& store, const ParamInfo& param)
{
    const std::vector<int32_t> times = store.IsKeyed(param.mIndex) ? store.KeyTimes(param.mIndex) : std::vector<int32_t>{0};
    // The leading word keeps a static value apart from a single key at time 0 with the same value:
    // "static 0:5" against "keyed 0:5". An unkeyed parameter is sampled once, at time 0.
    std::string print = store.IsKeyed(param.mIndex) ? "keyed" : "static";
    for (const int32_t time : times) {
        const PF_ParamDef value = store.KeyValueAt(param.mIndex, time);
        print += " " + std::to_string(time) + ":" + FormatValue(param, value);
        // FormatValue has no text for arbitrary data, so the data pointer stands in for it: a new
        // pointer counts as a change, and the contents are not compared.
        if (value.param_type == PF_Param_ARBITRARY_DATA) {
            print += std::to_string(reinterpret_cast<uintptr_t>(value.u.arb_d.value));
        }
    }
    return print;
}

// Clicks Load, then supervises each supervised parameter the preset changed, in host order,
// as after any other change of such a parameter.
void LoadSupervised(Session& session, ConsoleUi& ui, const std::string& file)
{
    // Held by reference, so the fingerprints taken after the load see the new values, while the
    // list below keeps copies of the old ones.
    const testhost::ParamStore& store = session.Effect().Params();
    std::vector<std::pair<ParamInfo, std::string>> supervised;
    for (const ParamInfo& param : DescribeParams(store)) {
        if (param.mDeclared.flags & PF_ParamFlag_SUPERVISE) {
            supervised.emplace_back(param, Fingerprint(store, param));
        }
    }
    LoadPreset(session, ui, file);
    for (const auto& [param, before] : supervised) {
        // Compared one at a time, so a change that an earlier parameter's supervision made to this
        // one is noticed too. Unlike --set and --key, a load gives no warning about disabled
        // parameters.
        if (Fingerprint(store, param) != before) {
            SendChanged(session, param);
        }
    }
}

} // namespace

Timeline ParseTimeline(const ParsedArgs& args, std::optional<double> fallbackFps, const std::optional<FrameRange>& onDisk)
{
    Timeline timeline;
    std::string error;
    if (args.Has("--fps")) {
        if (!ParseFrameRate(args.Get("--fps"), &timeline.mRate, &error)) {
            throw Failure{kExitUsage, error};
        }
    } else if (fallbackFps && *fallbackFps > 0) {
        // With no --fps and a fallback that is absent or not above 0, neither branch runs and the
        // rate keeps its default.
        timeline.mRate = FrameRateFromValue(*fallbackFps);
    }
    // Only the times matter here; ApplyParameters parses the same texts again for names and
    // values. A successful ParseKey must have set mTime, which is read without a test.
    std::vector<std::pair<std::string, TimeSpec>> keys;
    for (const std::string& text : args.All("--key")) {
        Assignment assignment;
        if (!ParseKey(text, &assignment, &error)) {
            throw Failure{kExitUsage, "--key: " + error};
        }
        keys.emplace_back(text, *assignment.mTime);
    }
    // The frame a time falls on, on a shot that starts at first.
    const auto frameOf = [&timeline](const TimeSpec& when, int64_t first) {
        return when.mIsFrame ? when.mFrame : FrameAt(EffectTime(when, first, timeline.mRate), first, timeline.mRate);
    };
    if (args.Has("--shot")) {
        FrameRange shot;
        if (!ParseFrameRange(args.Get("--shot"), &shot, &error)) {
            throw Failure{kExitUsage, "--shot: " + error};
        }
        // A given shot is not stretched to fit: with frames 10 to 20, a key at frame 25 is
        // refused. A key in seconds is first turned into a frame counted from 10.
        for (const auto& [text, when] : keys) {
            const int64_t frame = frameOf(when, shot.mFirst);
            if (frame < shot.mFirst || frame > shot.mLast) {
                throw Failure{kExitUsage, "--key \"" + text + "\" falls on frame " + std::to_string(frame) +
                                              ", outside the shot " + args.Get("--shot")};
            }
        }
        timeline.mShot = shot;
        return timeline;
    }
    // Starts as the frames on disk, or as frame 0 alone, and from here on only grows.
    FrameRange shot = onDisk.value_or(FrameRange{0, 0});
    // Keys given as frame numbers may start the shot earlier; times in seconds count from its
    // first frame, so they only reach further on.
    for (const auto& [text, when] : keys) {
        if (when.mIsFrame) shot.mFirst = std::min(shot.mFirst, when.mFrame);
    }
    // These options count only when no frames on disk set the length, and they move only the last
    // frame. Text that does not parse is passed over here without a Failure.
    if (!onDisk) {
        FrameRange frames;
        TimeSpec when;
        if (args.Has("--frames") && ParseFrameRange(args.Get("--frames"), &frames, &error)) {
            shot.mLast = std::max(shot.mLast, frames.mLast);
        }
        for (const char* option : {"--time", "--at"}) {
            if (args.Has(option) && ParseTime(args.Get(option), &when, &error)) {
                shot.mLast = std::max(shot.mLast, frameOf(when, shot.mFirst));
            }
        }
    }
    // Runs last because times in seconds need the final first frame. With nothing on disk and keys
    // at frame -5 and at 2 seconds, the shot starts at -5; at 24 frames a second the second key
    // falls 48 frames on, so the shot is -5 to 43.
    for (const auto& [text, when] : keys) {
        shot.mLast = std::max(shot.mLast, frameOf(when, shot.mFirst));
    }
    timeline.mShot = shot;
    return timeline;
}

int32_t ParseTimeArgument(const std::string& text, const Timeline& timeline)
{
    TimeSpec when;
    std::string error;
    if (!ParseTime(text, &when, &error)) {
        throw Failure{kExitUsage, error};
    }
    // Kept in 64 bits until the range is checked, so the cast to int32_t below loses nothing.
    // Frame 7 in a shot that starts at 10 gives a negative time and is refused.
    const int64_t time = EffectTime(when, timeline.First(), timeline.mRate);
    if (time < 0 || time > INT32_MAX) {
        throw Failure{kExitUsage, "time " + text + " lies before the shot's first frame " + std::to_string(timeline.First())};
    }
    return int32_t(time);
}

PF_PixelFormat ParseDepth(const std::string& text)
{
    if (text == "8") return PF_PixelFormat_ARGB32;
    if (text == "16") return PF_PixelFormat_ARGB64;
    if (text == "float") return PF_PixelFormat_ARGB128;
    throw Failure{kExitUsage, "bad --depth \"" + text + "\" (8, 16 or float)"};
}

void ApplyParameters(Session& session, const ParsedArgs& args, const Timeline& timeline, Report& report)
{
    session.SetTime(0);
    if (args.Has("--preset")) {
        if (report.mUi == nullptr) {
            throw Failure{kExitUsage, "--preset needs krvhost's console to answer the preset panels"};
        }
        // The preset goes first, so that --set and --key change what it loaded instead of being
        // overwritten by it.
        LoadSupervised(session, *report.mUi, args.Get("--preset"));
    }
    std::string error;
    // Describes the parameters anew on each call and returns a copy, because the list it searches
    // dies with the call. The shared error string carries the reason from whichever step failed.
    const auto resolve = [&](const Assignment& assignment, ParamValue* value) -> ParamInfo {
        const std::vector<ParamInfo> params = DescribeParams(session.Effect().Params());
        const int found = FindParam(params, assignment.mName, &error);
        if (found < 0 || !ParseValue(params[size_t(found)], assignment.mValue, value, &error)) {
            throw Failure{kExitUsage, error};
        }
        return params[size_t(found)];
    };
    for (const std::string& text : args.All("--set")) {
        Assignment assignment;
        if (!ParseSet(text, &assignment, &error)) {
            throw Failure{kExitUsage, "--set: " + error};
        }
        ParamValue value;
        const ParamInfo param = resolve(assignment, &value);
        // Stored and supervised before the next text is resolved, so each assignment meets the
        // state the previous one left. A Failure further on does not undo values already stored.
        StoreValue(session.Effect(), param, value, std::nullopt, KeyInterpolation::Linear);
        Supervise(session, param, report);
    }
    for (const std::string& text : args.All("--key")) {
        Assignment assignment;
        if (!ParseKey(text, &assignment, &error)) {
            throw Failure{kExitUsage, "--key: " + error};
        }
        ParamValue value;
        const ParamInfo param = resolve(assignment, &value);
        if (param.mDeclared.flags & PF_ParamFlag_CANNOT_TIME_VARY) {
            throw Failure{kExitUsage, "\"" + param.mPath + "\" cannot vary over time: give it with --set"};
        }
        const int64_t time = EffectTime(*assignment.mTime, timeline.First(), timeline.mRate);
        if (time < 0 || time > INT32_MAX) {
            throw Failure{kExitUsage, "--key " + text + ": the time lies before the shot's first frame"};
        }
        StoreValue(session.Effect(), param, value, int32_t(time), assignment.mInterpolation);
        Supervise(session, param, report);
    }
    // Asked once the last value is in, so that the answer takes all of them into account.
    if (session.Filter().mDynamicQuery) {
        session.Check(session.Dispatcher().QueryDynamicFlags(), "the dynamic flags query");
    }
    for (const std::string& message : session.TakeMessages()) {
        report.Warn(message);
    }
}

} // namespace krvhost
