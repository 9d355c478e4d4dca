// A recording implementation of the "KRV Host UI Suite" (aesdk/krv_host_ui.h), which the test
// host does not offer by default: a test offers it to see the module's panels reach a host
// program, with the answers it scripts. The suite's functions carry no context, so one
// recorder is live at a time (the latest made).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "aesdk/krv_host_ui.h"

namespace testhost {

class SuiteRegistry;

class HostUiRecorder {
public:
    HostUiRecorder();
    ~HostUiRecorder();
    HostUiRecorder(const HostUiRecorder&) = delete;
    HostUiRecorder& operator=(const HostUiRecorder&) = delete;

    // Offers the suite (version 1) in a host's registry; withdraw it there to stop.
    void OfferTo(SuiteRegistry& suites) const;
    static const KRV_HostUISuite1* Suite();

    // Every call: the function's name and its text arguments joined by '|'.
    struct Call {
        std::string mFunction;
        std::string mArguments;
        bool operator==(const Call& other) const
        {
            return mFunction == other.mFunction && mArguments == other.mArguments;
        }
    };
    std::vector<Call> Calls() const;

    // Answers (a path that does not fit the module's buffer is answered as a cancel); without
    // one each panel is cancelled.
    void AnswerOpenFile(std::optional<std::string> path);
    void AnswerSaveFile(std::optional<std::string> path);
    void AnswerChooseFolder(std::optional<std::string> path);
    void AnswerPresetType(int32_t choice);
    void AnswerLoadOptions(int32_t result, int32_t preserveTiming, int32_t currentFrame);
    // ProgressStep answers cancel from its step number `step` on (from 1; 0 never).
    void CancelProgressAtStep(int step);

private:
    static HostUiRecorder* Live();
    void Record(const char* function, std::string arguments);
    static int32_t WritePath(const std::optional<std::string>& answer, char* path, uint32_t capacity);

    static void Alert(const char* title, const char* text);
    static void AlertFrame(const char* text);
    static int32_t OpenFile(const char* title, const char* message, const char* types, const char* folder,
                            char* path, uint32_t capacity);
    static int32_t SaveFile(const char* name, const char* extension, const char* folder, char* path,
                            uint32_t capacity);
    static int32_t ChooseFolder(const char* folder, char* path, uint32_t capacity);
    static int32_t PresetType();
    static int32_t PresetLoadOptions(int32_t preserveTag, int32_t currentTag, int32_t* preserve,
                                     int32_t* current);
    static void ProgressBegin(const char* title);
    static void ProgressShow(const char* text, double percent);
    static int32_t ProgressStep();
    static void ProgressEnd();

    mutable std::mutex mMutex;
    std::vector<Call> mCalls;
    std::optional<std::string> mOpenPath;
    std::optional<std::string> mSavePath;
    std::optional<std::string> mFolder;
    int32_t mPresetType = KRV_HostUI_PRESET_CANCEL;
    int32_t mLoadResult = KRV_HostUI_CANCEL;
    int32_t mPreserveTiming = KRV_HostUI_NO_SELECTION;
    int32_t mCurrentFrame = KRV_HostUI_NO_SELECTION;
    int mCancelAtStep = 0;
    int mSteps = 0;
    HostUiRecorder* mPrevious = nullptr;
};

} // namespace testhost
