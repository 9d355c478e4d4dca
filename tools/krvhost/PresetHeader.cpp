#include "tools/krvhost/PresetHeader.h"

#include <fstream>

#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"
#include "tools/krvhost/Options.h"

namespace krvhost {

namespace {

// The header's area in the effect window; the buttons are placed from its top-left corner.
constexpr PF_LRect kHeaderFrame{0, 0, 300, 37};
// A point inside a button, away from its edges.
constexpr int16_t kIntoButtonH = 6;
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
    const std::vector<testhost::GestureStep> steps = events.PlayGesture(
        [&](PF_EventExtra& event) { return session.Dispatcher().Event(event); },
        {events.InFrame(button.h + kIntoButtonH, button.v + kIntoButtonV)});
    PF_OutFlags flags = 0;
    for (const testhost::GestureStep& step : steps) {
        flags |= PF_OutFlags(step.mOutFlags);
        session.Check(step.mResult, "clicking the preset header");
    }
    return flags;
}

void LoadPreset(Session& session, ConsoleUi& ui, const std::string& file)
{
    if (!std::ifstream(file, std::ios::binary)) {
        throw Failure{kExitInput, "cannot read the preset " + file};
    }
    ui.TakeAlerts();
    ui.ForgetPanels();
    ui.AnswerOpen(file);
    const PF_OutFlags flags = ClickPresetHeader(session, presetheader::kLoad);
    ui.AnswerOpen(std::nullopt);
    const std::vector<std::string> alerts = ui.TakeAlerts();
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

} // namespace krvhost
