// krvhost's answers to the suite's requests of its user: alerts on standard error, an alert
// frame (a frame the suite drew as a message instead of rendering it) counted as a failure,
// the file panels answered with the paths krvhost chose, progress panels shown on the bar and
// cancelled by the live stop. The host UI suite the modules call calls into this; every text
// arrives decoded to UTF-8.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "tools/krvhost/Progress.h"

namespace krvhost {

class ConsoleUi {
public:
    explicit ConsoleUi(ProgressDisplay* display) : mDisplay(display) {}

    void Alert(const std::string& text);
    void AlertFrame(const std::string& text);
    // The alert frame posted since the last call.
    std::optional<std::string> TakeAlertFrame();

    // The paths the open and save panels answer with; unset: the panel is cancelled.
    void AnswerOpen(std::optional<std::string> path) { mOpen = std::move(path); }
    void AnswerSave(std::optional<std::string> path) { mSave = std::move(path); }
    std::optional<std::string> OpenFile(const std::string& prompt);
    std::optional<std::string> SaveFile(const std::string& prompt);
    bool PanelAsked() const { return mPanelAsked; }

    // A progress panel; false once the user stopped.
    bool ProgressStep(int32_t current, int32_t total);

private:
    ProgressDisplay* mDisplay;
    std::mutex mMutex;
    std::optional<std::string> mAlertFrame;
    std::optional<std::string> mOpen;
    std::optional<std::string> mSave;
    bool mPanelAsked = false;
};

} // namespace krvhost
