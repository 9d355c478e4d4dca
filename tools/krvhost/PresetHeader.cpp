/*
 * Works a filter's preset header by playing clicks on it, with the answers to its panels prepared
 * beforehand. LoadPreset and SavePreset follow one pattern: drop old alerts and panel records, set
 * the answers, click, withdraw the answers, then judge the outcome. The answers must be in place
 * before the click, because the panels open during it. RunPreset is the command on top: it checks
 * its arguments, opens a session, applies the user's values and saves.
 */
#include "tools/krvhost/PresetHeader.h"

#include <filesystem>
#include <fstream>

#include "aesdk/krv_host_ui.h"
#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"
#include "tools/krvhost/Commands.h"
#include "tools/krvhost/Options.h"
#include "tools/krvhost/Parameters.h"

namespace krvhost {

namespace {

// The header's area in the effect window; the buttons are placed from its top-left corner.
constexpr PF_LRect kHeaderFrame{0, 0, 300, 37};
// A point inside a button, away from its edges.
constexpr int16_t kIntoButtonH = 6;
// Added to a button's place: one at h 10, v 4 is clicked at h 16, v 9, counted from the header
// frame's corner.
constexpr int16_t kIntoButtonV = 5;

std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : "; ") + text;
    return joined;
}

} // namespace

PF_OutFlags ClickPresetHeader(Session& session, const presetheader::ButtonPlace& button)
{
    testhost::DrawRecorder recorder;
    const testhost::EffectWindowEvents events(kPresetHeaderIndex, kHeaderFrame, recorder.Context());
    PF_OutFlags flags = 0; // the commands' out flags; a step's own are the event's
    events.PlayGesture(
        [&](PF_EventExtra& event) {
            const PF_Err err = session.Dispatcher().Event(event);
            // Gathered over the whole gesture, because the event that does the work need not be
            // the last: a press answering a flag and a release answering 0 still return that flag.
            // LastOut is read right after its own event, before anything else is dispatched.
            flags |= session.Dispatcher().LastOut().out_flags;
            session.Check(err, "clicking the preset header");
            return err;
        },
        {events.InFrame(button.h + kIntoButtonH, button.v + kIntoButtonV)});
    return flags;
}

void LoadPreset(Session& session, ConsoleUi& ui, const std::string& file)
{
    // Opened only to prove the file can be read, so an unreadable one fails before any click. The
    // stream closes again at once.
    if (!std::ifstream(file, std::ios::binary)) {
        throw Failure{kExitInput, "cannot read the preset " + file};
    }
    // Anything left from an earlier click would be taken for this one's, so alerts and panel
    // records are dropped first.
    ui.TakeAlerts();
    ui.ForgetPanels();
    ui.AnswerOpen(file);
    const PF_OutFlags flags = ClickPresetHeader(session, presetheader::kLoad);
    ui.AnswerOpen(std::nullopt);
    const std::vector<std::string> alerts = ui.TakeAlerts();
    // A request to rerender is the sign that the load took effect, and it settles the matter
    // whether or not there are alerts. Without it the tests below look for the most telling reason
    // first: an alert's text, then a panel that never opened, then a plain failure.
    if (flags & PF_OutFlag_FORCE_RERENDER) {
        return;
    }
    if (!alerts.empty()) {
        throw Failure{kExitInput, "the preset " + file + " was refused: " + Joined(alerts)};
    }
    if (!ui.PanelAsked()) {
        // Never a render without the preset asked for.
        throw Failure{kExitFilter, session.Filter().mName + ": its preset header did not answer the Load button"};
    }
    throw Failure{kExitInput, "the preset " + file + " was not loaded"};
}

void SavePreset(Session& session, ConsoleUi& ui, const std::string& file, bool animated)
{
    ui.TakeAlerts();
    ui.ForgetPanels();
    ui.AnswerSave(file);
    ui.AnswerPresetType(animated ? KRV_HostUI_PRESET_ANIMATED : KRV_HostUI_PRESET_STATIC);
    ClickPresetHeader(session, presetheader::kSave);
    // Withdrawn so that a later click does not pick up this file or preset kind.
    ui.AnswerSave(std::nullopt);
    ui.AnswerPresetType(KRV_HostUI_PRESET_CANCEL);
    // The event's result says nothing of the save: its alerts and the file do.
    const std::vector<std::string> alerts = ui.TakeAlerts();
    if (!ui.PanelAsked()) {
        throw Failure{kExitFilter, session.Filter().mName + ": its preset header did not answer the Save button"};
    }
    // Holds the wanted extension without its dot: with "kvp" wanted and look.kvs given, the
    // message names ".kvp" and "look.kvs". It is tested before the alerts, so this reason wins
    // when both are present.
    if (const std::optional<std::string>& wanted = ui.SaveRefused()) {
        throw Failure{kExitUsage, session.Filter().mName + " saves this preset as a ." + *wanted + " file, not " +
                                      std::filesystem::path(file).filename().string()};
    }
    if (!alerts.empty()) {
        throw Failure{kExitOutput, "the preset " + file + " was not saved: " + Joined(alerts)};
    }
    if (!std::filesystem::exists(file)) {
        throw Failure{kExitOutput, "the preset " + file + " was not saved"};
    }
}

void RunPreset(const ParsedArgs& args, Report& report)
{
    // Both positionals are read without a size test, so the caller must pass an action and a
    // filter.
    if (args.mPositional[0] != "save") {
        throw Failure{kExitUsage, "unknown preset action \"" + args.mPositional[0] + "\" (save); see krvhost preset --help"};
    }
    if (!args.Has("-o")) {
        throw Failure{kExitUsage, "preset save needs -o FILE.kvs|.kva|.kvp; see krvhost preset --help"};
    }
    const std::string file = args.Get("-o");
    const std::string extension = std::filesystem::path(file).extension().string();
    // Case counts, so ".KVS" is refused. Only .kva selects the animated kind; the other two are
    // saved as static.
    if (extension != ".kvs" && extension != ".kva" && extension != ".kvp") {
        throw Failure{kExitUsage, "a preset file ends with .kvs, .kva or .kvp, not \"" + file + "\""};
    }
    const bool animated = extension == ".kva";
    if (animated && !args.Has("--key")) {
        throw Failure{kExitUsage, "an animated preset (.kva) needs at least one --key"};
    }
    if (report.mUi == nullptr) {
        throw Failure{kExitUsage, "preset save needs krvhost's console to answer the preset panels"};
    }
    const std::string folder = ModuleFolder(args.Get("--modules"));
    const Manifest manifest = LoadManifest(folder);
    const ManifestRow& row = FindFilter(manifest, args.mPositional[1]);
    // Parsed before the session opens, so a bad rate, shot or key ends the command early. With no
    // fallback passed, the rate comes from --fps or the default.
    const Timeline timeline = ParseTimeline(args, std::nullopt);
    CheckFolder(file, "preset");
    Session session(folder, ParseDepth(args.Get("--depth", "float")), row);
    session.Setup();
    ApplyParameters(session, args, timeline, report);
    SavePreset(session, *report.mUi, file, animated);
    // Not reached when SavePreset throws, so a refused save lists no file. Problems found at
    // teardown become warnings and do not fail the command.
    report.AddFile(file);
    for (const std::string& problem : session.Teardown()) {
        report.Warn("host check: " + problem);
    }
}

} // namespace krvhost
