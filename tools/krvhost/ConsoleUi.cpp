/*
 * Answers the host UI requests that reach krvhost: texts go to the progress display or standard
 * error, panels return answers set beforehand, and the stop flag cancels progress. Constructing a
 * console makes it the live one and destroying it puts the previous one back, so consoles must be
 * destroyed in the reverse order of their making. The mutex guards only the kept alerts and the
 * alert frame; the panel answers and their flags are plain members.
 */
#include "tools/krvhost/ConsoleUi.h"

#include <strings.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "aesdk/krv_host_ui.h"
#include "tools/krvhost/Session.h"

namespace krvhost {

namespace {
std::atomic<ConsoleUi*> sLive{nullptr};
} // namespace

ConsoleUi::ConsoleUi(ProgressDisplay* display) : mDisplay(display), mPresetType(KRV_HostUI_PRESET_CANCEL)
{
    mPrevious = sLive.exchange(this);
}

ConsoleUi::~ConsoleUi()
{
    sLive.store(mPrevious);
}

ConsoleUi* ConsoleUi::Live()
{
    return sLive.load();
}

void ConsoleUi::Alert(const std::string& text)
{
    {
        // The lock ends before Say, so the display's Message never runs under mMutex.
        std::lock_guard<std::mutex> lock(mMutex);
        mAlerts.push_back(text);
    }
    Say(text);
}

std::vector<std::string> ConsoleUi::TakeAlerts()
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> alerts;
    alerts.swap(mAlerts);
    return alerts;
}

void ConsoleUi::Say(const std::string& text)
{
    if (mDisplay != nullptr) {
        mDisplay->Message(text);
    } else {
        std::fprintf(stderr, "krvhost: %s\n", text.c_str());
    }
}

void ConsoleUi::AlertFrame(const std::string& text)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The first alert frame stays until it is taken; later ones are dropped meanwhile.
    if (!mAlertFrame) {
        mAlertFrame = text;
    }
}

std::optional<std::string> ConsoleUi::TakeAlertFrame()
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::optional<std::string> text;
    text.swap(mAlertFrame);
    return text;
}

std::optional<std::string> ConsoleUi::OpenFile(const std::string& prompt)
{
    mPanelAsked = true;
    Say("open panel \"" + prompt + "\": " + mOpen.value_or("cancelled"));
    return mOpen;
}

std::optional<std::string> ConsoleUi::SaveFile(const std::string& prompt, const std::string& extension)
{
    mPanelAsked = true;
    // The path's extension carries its dot and case is ignored: for "png", "a.PNG" passes and
    // "a.txt" is refused.
    if (mSave && !extension.empty() &&
        strcasecmp(std::filesystem::path(*mSave).extension().c_str(), ("." + extension).c_str()) != 0) {
        mSaveRefused = extension;
        Say("save panel \"" + prompt + "\" for a ." + extension + " file: cancelled");
        return std::nullopt;
    }
    Say("save panel \"" + prompt + "\": " + mSave.value_or("cancelled"));
    return mSave;
}

int32_t ConsoleUi::PresetType()
{
    mPanelAsked = true;
    static const char* const kKinds[] = {"cancelled", "static", "animated"};
    // kKinds is indexed by the preset value, so its order must follow the constants; a kind
    // outside the range is answered as cancel.
    const bool known = mPresetType >= KRV_HostUI_PRESET_CANCEL && mPresetType <= KRV_HostUI_PRESET_ANIMATED;
    Say(std::string("preset kind: ") + (known ? kKinds[mPresetType] : "cancelled"));
    return known ? mPresetType : KRV_HostUI_PRESET_CANCEL;
}

void ConsoleUi::ProgressBegin(const std::string& title)
{
    Say(title);
}

void ConsoleUi::ProgressShow(double percent)
{
    if (mDisplay != nullptr && percent >= 0 && percent <= 100) {
        // Hundredths of a percent, rounded: 33.333 becomes 3333 of 10000.
        mDisplay->OnProgress(int32_t(percent * 100 + 0.5), 10000);
    }
}

bool ConsoleUi::ProgressStep()
{
    if (mDisplay != nullptr) {
        mDisplay->OnAbortCheck();
    }
    return !StopFlag().load();
}

} // namespace krvhost
