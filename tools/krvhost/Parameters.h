// What render and info share: the timeline from --shot and --fps, the module depth, and the
// user's values applied as a host applies them at the shot's time 0 — --set, then --key — with
// supervision after each change.
#pragma once

#include <optional>
#include <string>

#include "tools/krvhost/Commands.h"
#include "tools/krvhost/Session.h"
#include "tools/krvhost/TimeGrammar.h"

namespace krvhost {

struct Timeline {
    FrameRate mRate;
    std::optional<FrameRange> mShot;
    int64_t First() const { return mShot ? mShot->mFirst : 0; }
};

// The shot every command runs on, one rule for render, sheet, info and preset: --fps (else
// fallbackFps, else 24) and --shot, which must hold every --key. Without --shot the shot is the
// input sequence's frames on disk (onDisk), else frame 0 to the frames rendered (--frames,
// --time) or shown (--at), grown to hold every --key: a keyed value is then the one a host
// shows at that time. Failure (usage) on bad text, and naming the key when one lies outside --shot.
Timeline ParseTimeline(const ParsedArgs& args, std::optional<double> fallbackFps,
                       const std::optional<FrameRange>& onDisk = std::nullopt);
// Effect time of a --time or --at text.
int32_t ParseTimeArgument(const std::string& text, const Timeline& timeline);
// "8", "16", "float"; Failure (usage) otherwise.
PF_PixelFormat ParseDepth(const std::string& text);

// --preset, --set and --key at time 0 with supervision; Failure (usage) naming the choices.
void ApplyParameters(Session& session, const ParsedArgs& args, const Timeline& timeline, Report& report);

} // namespace krvhost
