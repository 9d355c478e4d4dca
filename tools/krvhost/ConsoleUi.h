// krvhost's answers to the suite's requests of its user: alerts on standard error, an alert
// frame (a frame the suite drew as a message instead of rendering it) counted as a failure,
// the file panels answered with the paths krvhost chose, progress panels shown on the bar and
// cancelled by the live stop. The host UI suite (HostUiSuite.h) calls into the live console,
// the latest made; every text arrives decoded to UTF-8.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/krvhost/Progress.h"

namespace krvhost {

class ConsoleUi {
public:
    explicit ConsoleUi(ProgressDisplay* display);
    ~ConsoleUi();
    ConsoleUi(const ConsoleUi&) = delete;
    ConsoleUi& operator=(const ConsoleUi&) = delete;
    // The console the host UI suite answers through; null when none is made.
    static ConsoleUi* Live();

    // Shown at once and kept for TakeAlerts: the outcome of a click is the alerts it caused.
    void Alert(const std::string& text);
    std::vector<std::string> TakeAlerts();
    void AlertFrame(const std::string& text);
    // The alert frame posted since the last call.
    std::optional<std::string> TakeAlertFrame();

    // The paths the open and save panels answer with; unset: the panel is cancelled.
    void AnswerOpen(std::optional<std::string> path) { mOpen = std::move(path); }
    void AnswerSave(std::optional<std::string> path) { mSave = std::move(path); }
    std::optional<std::string> OpenFile(const std::string& prompt);
    // The save panel for a file of extension (without the dot; empty: any). An answer of
    // another extension is not given, since the suite would add its own to it: the panel is
    // cancelled and SaveRefused names the extension the filter wanted.
    std::optional<std::string> SaveFile(const std::string& prompt, const std::string& extension);
    const std::optional<std::string>& SaveRefused() const { return mSaveRefused; }
    bool PanelAsked() const { return mPanelAsked; }
    void ForgetPanels()
    {
        mPanelAsked = false;
        mSaveRefused.reset();
    }

    // The preset kind the save panel's question answers (a KRV_HostUI_PRESET_ value); cancel
    // unless set.
    void AnswerPresetType(int32_t kind) { mPresetType = kind; }
    int32_t PresetType();

    // A progress panel: its title shown as a message, its percent (0 to 100) on the bar;
    // ProgressStep is false once the user stopped.
    void ProgressBegin(const std::string& title);
    void ProgressShow(double percent);
    bool ProgressStep();

private:
    void Say(const std::string& text);

    ProgressDisplay* mDisplay;
    std::mutex mMutex;
    std::optional<std::string> mAlertFrame;
    std::vector<std::string> mAlerts;
    std::optional<std::string> mOpen;
    std::optional<std::string> mSave;
    std::optional<std::string> mSaveRefused;
    bool mPanelAsked = false;
    int32_t mPresetType = 0;
    ConsoleUi* mPrevious = nullptr;
};

} // namespace krvhost
