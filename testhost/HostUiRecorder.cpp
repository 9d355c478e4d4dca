/*
 * Implements the suite as static functions that find the live recorder through sLive, note the
 * call and return the scripted answer. The recorders form a chain: each one remembers the recorder
 * it displaced and puts it back when destroyed. With none live, the panels answer cancel, progress
 * continues and the other functions do nothing. Calls and answers share one mutex, so a test may
 * script and read from one thread while the module calls from another.
 */
#include "testhost/HostUiRecorder.h"

#include <atomic>
#include <cstring>

#include "testhost/SuiteRegistry.h"

namespace testhost {

namespace {

// Atomic for the pointer alone; it does not keep the recorder alive, so destroy a recorder only
// when no suite call can be running.
std::atomic<HostUiRecorder*> sLive{nullptr};

// Building a std::string from a null pointer is undefined, so null is given a visible text.
std::string Text(const char* text)
{
    return text != nullptr ? text : "(null)";
}

} // namespace

// The exchange makes this recorder live and fetches the previous one in a single step.
HostUiRecorder::HostUiRecorder() : mPrevious(sLive.exchange(this)) {}

HostUiRecorder::~HostUiRecorder()
{
    // Recorders must be destroyed newest first. With A and then B made, destroying B brings back
    // A; in the other order sLive would end up pointing at the destroyed A.
    sLive.store(mPrevious);
}

HostUiRecorder* HostUiRecorder::Live()
{
    return sLive.load();
}

void HostUiRecorder::OfferTo(SuiteRegistry& suites) const
{
    // The table is the same for every recorder, so calls go to whichever is live, not necessarily
    // to this one.
    suites.Offer(kKRVHostUISuite, kKRVHostUISuiteVersion1, Suite());
}

const KRV_HostUISuite1* HostUiRecorder::Suite()
{
    // The entries are positional and must follow the member order of KRV_HostUISuite1. Being
    // static, the table stays valid after the recorder is gone.
    static const KRV_HostUISuite1 sSuite{Alert,         AlertFrame,   OpenFile,    SaveFile,
                                         ChooseFolder,  PresetType,   PresetLoadOptions,
                                         ProgressBegin, ProgressShow, ProgressStep, ProgressEnd};
    return &sSuite;
}

std::vector<HostUiRecorder::Call> HostUiRecorder::Calls() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalls;
}

void HostUiRecorder::AnswerOpenFile(std::optional<std::string> path)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The answer is not used up by a call; it serves every later OpenFile until replaced, and
    // nullopt brings back the cancel.
    mOpenPath = std::move(path);
}

void HostUiRecorder::AnswerSaveFile(std::optional<std::string> path)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSavePath = std::move(path);
}

void HostUiRecorder::AnswerChooseFolder(std::optional<std::string> path)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFolder = std::move(path);
}

void HostUiRecorder::AnswerPresetType(int32_t choice)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mPresetType = choice;
}

void HostUiRecorder::AnswerLoadOptions(int32_t result, int32_t preserveTiming, int32_t currentFrame)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLoadResult = result;
    mPreserveTiming = preserveTiming;
    mCurrentFrame = currentFrame;
}

void HostUiRecorder::CancelProgressAtStep(int step)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCancelAtStep = step;
    // Steps count from this call. ProgressBegin and ProgressEnd leave the count alone, so call
    // this again to start afresh for another panel.
    mSteps = 0;
}

// Locks mMutex itself, so the suite functions call it before taking the lock for their answer; the
// other way round would deadlock.
void HostUiRecorder::Record(const char* function, std::string arguments)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.push_back(Call{function, std::move(arguments)});
}

// The caller holds the recorder's mutex, as answer refers to one of its members.
int32_t HostUiRecorder::WritePath(const std::optional<std::string>& answer, char* path, uint32_t capacity)
{
    if (path == nullptr || capacity == 0) {
        return KRV_HostUI_CANCEL;
    }
    // Leaves an empty string in the buffer on the cancels below.
    path[0] = '\0';
    // The extra one is for the terminator: "abc" needs a capacity of 4, and with 3 it is a cancel,
    // not a shortened path.
    if (!answer || answer->size() + 1 > capacity) {
        return KRV_HostUI_CANCEL;
    }
    std::memcpy(path, answer->c_str(), answer->size() + 1);
    return KRV_HostUI_OK;
}

void HostUiRecorder::Alert(const char* title, const char* text)
{
    if (HostUiRecorder* live = Live()) {
        live->Record("Alert", Text(title) + "|" + Text(text));
    }
}

void HostUiRecorder::AlertFrame(const char* text)
{
    if (HostUiRecorder* live = Live()) {
        live->Record("AlertFrame", Text(text));
    }
}

int32_t HostUiRecorder::OpenFile(const char* title, const char* message, const char* types, const char* folder,
                                 char* path, uint32_t capacity)
{
    HostUiRecorder* live = Live();
    if (live == nullptr) {
        return KRV_HostUI_CANCEL;
    }
    live->Record("OpenFile", Text(title) + "|" + Text(message) + "|" + Text(types) + "|" + Text(folder));
    std::lock_guard<std::mutex> lock(live->mMutex);
    return WritePath(live->mOpenPath, path, capacity);
}

int32_t HostUiRecorder::SaveFile(const char* name, const char* extension, const char* folder, char* path,
                                 uint32_t capacity)
{
    HostUiRecorder* live = Live();
    if (live == nullptr) {
        return KRV_HostUI_CANCEL;
    }
    live->Record("SaveFile", Text(name) + "|" + Text(extension) + "|" + Text(folder));
    std::lock_guard<std::mutex> lock(live->mMutex);
    return WritePath(live->mSavePath, path, capacity);
}

int32_t HostUiRecorder::ChooseFolder(const char* folder, char* path, uint32_t capacity)
{
    HostUiRecorder* live = Live();
    if (live == nullptr) {
        return KRV_HostUI_CANCEL;
    }
    live->Record("ChooseFolder", Text(folder));
    std::lock_guard<std::mutex> lock(live->mMutex);
    return WritePath(live->mFolder, path, capacity);
}

int32_t HostUiRecorder::PresetType()
{
    HostUiRecorder* live = Live();
    if (live == nullptr) {
        return KRV_HostUI_PRESET_CANCEL;
    }
    live->Record("PresetType", "");
    std::lock_guard<std::mutex> lock(live->mMutex);
    return live->mPresetType;
}

int32_t HostUiRecorder::PresetLoadOptions(int32_t preserveTag, int32_t currentTag, int32_t* preserve,
                                          int32_t* current)
{
    HostUiRecorder* live = Live();
    // Tested before Record, so a call with a null output is cancelled without appearing in Calls.
    if (live == nullptr || preserve == nullptr || current == nullptr) {
        return KRV_HostUI_CANCEL;
    }
    live->Record("PresetLoadOptions", std::to_string(preserveTag) + "|" + std::to_string(currentTag));
    // Both values are written whatever the result is, even when it is a cancel.
    std::lock_guard<std::mutex> lock(live->mMutex);
    *preserve = live->mPreserveTiming;
    *current = live->mCurrentFrame;
    return live->mLoadResult;
}

void HostUiRecorder::ProgressBegin(const char* title)
{
    if (HostUiRecorder* live = Live()) {
        live->Record("ProgressBegin", Text(title));
    }
}

void HostUiRecorder::ProgressShow(const char* text, double percent)
{
    if (HostUiRecorder* live = Live()) {
        // std::to_string prints six decimals, so 50 percent is recorded as "50.000000".
        live->Record("ProgressShow", Text(text) + "|" + std::to_string(percent));
    }
}

int32_t HostUiRecorder::ProgressStep()
{
    HostUiRecorder* live = Live();
    if (live == nullptr) {
        return KRV_HostUI_PROGRESS_CONTINUE;
    }
    std::lock_guard<std::mutex> lock(live->mMutex);
    // Steps are only counted, not added to Calls.
    ++live->mSteps;
    // With a cancel step of 3, steps 1 and 2 continue, and 3 and all later ones cancel. The first
    // test keeps 0 from cancelling at once.
    const bool cancel = live->mCancelAtStep > 0 && live->mSteps >= live->mCancelAtStep;
    return cancel ? KRV_HostUI_PROGRESS_CANCEL : KRV_HostUI_PROGRESS_CONTINUE;
}

void HostUiRecorder::ProgressEnd()
{
    if (HostUiRecorder* live = Live()) {
        live->Record("ProgressEnd", "");
    }
}

} // namespace testhost
