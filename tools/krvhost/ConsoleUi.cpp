#include "tools/krvhost/ConsoleUi.h"

#include <cstdio>

#include "tools/krvhost/Session.h"

namespace krvhost {

void ConsoleUi::Alert(const std::string& text)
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
    Alert("open panel \"" + prompt + "\": " + mOpen.value_or("cancelled"));
    return mOpen;
}

std::optional<std::string> ConsoleUi::SaveFile(const std::string& prompt)
{
    mPanelAsked = true;
    Alert("save panel \"" + prompt + "\": " + mSave.value_or("cancelled"));
    return mSave;
}

bool ConsoleUi::ProgressStep(int32_t current, int32_t total)
{
    if (mDisplay != nullptr) {
        mDisplay->OnProgress(current, total);
    }
    return !StopFlag().load();
}

} // namespace krvhost
