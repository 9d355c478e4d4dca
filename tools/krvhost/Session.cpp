/*
 * Drives one filter module through its life in a test host. The free functions resolve the folder,
 * the module file and the manifest row; a Session then loads the module, builds a host around it
 * and sends the setup and setdown commands. Setup results pass through Check, which turns an error
 * or a posted message into a thrown Failure carrying an exit code. Two flags record what is set
 * up, so Teardown sends only the setdowns still due and may run again from the destructor. The
 * stop flag and signal are shared by the whole process.
 */
#include "tools/krvhost/Session.h"

#include <algorithm>
#include <cstdlib>
#include <csignal>
#include <cstring>

#include "testhost/Problems.h"
#include "tools/krvhost/EditDistance.h"
#include "tools/krvhost/HostUiSuite.h"
#include "tools/krvhost/TextEncoding.h"

namespace krvhost {

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Both sides of a name comparison go through this: "KRV Blur", "krv blur" and "Blur" all become
// "blur".
std::string WithoutPrefix(const std::string& name)
{
    const std::string lower = Lower(name);
    return lower.rfind("krv ", 0) == 0 ? lower.substr(4) : lower;
}

} // namespace

std::atomic<bool>& StopFlag()
{
    static std::atomic<bool> flag{false};
    return flag;
}

std::atomic<int>& StopSignal()
{
    static std::atomic<int> signal{0};
    return signal;
}

std::string ModuleFolder(const std::string& option)
{
    if (!option.empty()) {
        return option;
    }
    const char* env = std::getenv("KRV_MODULE_DIR");
    // A variable set to nothing counts as unset and leaves the built-in folder.
    return env != nullptr && *env != '\0' ? env : KRVHOST_MODULE_DIR;
}

std::string ModuleFileName(PF_PixelFormat format)
{
    switch (format) {
    case PF_PixelFormat_ARGB32: return "KRV7_AE_8Bit_64.so";
    case PF_PixelFormat_ARGB64: return "KRV7_AE_16Bit_64.so";
    default: return "KRV7_AE_Float_64.so";
    }
}

Manifest LoadManifest(const std::string& folder)
{
    Manifest manifest;
    std::string error;
    if (!ReadManifest(folder + "/" + kManifestFileName, &manifest, &error)) {
        throw Failure{kExitModule, error};
    }
    return manifest;
}

// The result points into manifest, which must outlive it; Session keeps a copy of the row instead.
const ManifestRow& FindFilter(const Manifest& manifest, const std::string& name)
{
    const std::string wanted = WithoutPrefix(name);
    for (const ManifestRow& row : manifest.mRows) {
        // The identifier is compared as text with the name as typed, so "012" does not find filter
        // 12.
        if (WithoutPrefix(row.mName) == wanted || std::to_string(row.mId) == name) {
            return row;
        }
    }
    std::vector<std::pair<std::size_t, const ManifestRow*>> ranked;
    for (const ManifestRow& row : manifest.mRows) {
        ranked.emplace_back(EditDistance(wanted, WithoutPrefix(row.mName)), &row);
    }
    // A stable sort keeps manifest order among names equally far away, so the three suggestions do
    // not vary between runs.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string message = "unknown filter \"" + name + "\"; closest:";
    for (std::size_t i = 0; i < ranked.size() && i < 3; ++i) {
        message += " \"" + ranked[i].second->mName + "\" (" + std::to_string(ranked[i].second->mId) + ")";
    }
    throw Failure{kExitUsage, message + "; krvhost list names them all"};
}

std::string DescribeError(PF_Err err)
{
    const char* what = nullptr;
    switch (err) {
    case PF_Err_OUT_OF_MEMORY: what = "out of memory"; break;
    case PF_Err_INTERNAL_STRUCT_DAMAGED: what = "internal structure damaged"; break;
    case PF_Err_INVALID_INDEX: what = "invalid index"; break;
    case PF_Err_BAD_CALLBACK_PARAM: what = "bad callback parameter"; break;
    case PF_Interrupt_CANCEL: what = "interrupted"; break;
    default: break;
    }
    return std::to_string(err) + (what ? std::string(" (") + what + ")" : "");
}

Session::Session(const std::string& folder, PF_PixelFormat format, const ManifestRow& filter) : mFilter(filter)
{
    const std::string path = folder + "/" + ModuleFileName(format);
    // Members are destroyed in reverse order of declaration, so the dispatcher and the host are
    // gone before the module is unloaded.
    mModule = std::make_unique<testhost::LoadedModule>(path, kKeepModulesMapped);
    if (!mModule->IsUsable()) {
        throw Failure{kExitModule, "cannot load the module " + path + ": " + mModule->Error()};
    }
    testhost::HostProfile profile;
    profile.mWorldFormat = format;
    mHost = std::make_unique<testhost::Host>(profile);
    mHost->UseModule(*mModule);
    OfferHostUi(mHost->Suites());
    // A long sequence must not grow the host's memory.
    mHost->Log().SetLimit(64);
    mHost->Abort().WatchStop(&StopFlag());
    if (const char* fail = std::getenv("KRVHOST_TEST_FAIL_WORLD_AFTER")) {
        mHost->Worlds().FailAllocationAfter(std::atoi(fail));
    }
    mEffect = &mHost->AddEffect(uint32_t(filter.mId));
    mDispatcher = std::make_unique<testhost::Dispatcher>(*mEffect);
}

Session::~Session()
{
    // No exception may leave a destructor, so a throw is dropped here, as are the problems
    // Teardown returns; call Teardown directly to see them.
    try {
        Teardown();
    } catch (...) {
    }
    mHost->Abort().SetListener(nullptr);
}

std::vector<std::string> Session::TakeMessages()
{
    std::vector<std::string> messages = mHost->Log().TakeMessages();
    for (std::string& message : messages) {
        message = SystemToUtf8(message);
    }
    return messages;
}

void Session::Check(PF_Err err, const char* what)
{
    const PF_OutData& out = mDispatcher->LastOut();
    // A command can return no error and still ask the host to show a message; that counts as a
    // failure too.
    const bool posted = (out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE) != 0;
    if (err == PF_Err_NONE && !posted) {
        return;
    }
    // The length is bounded by the array, as the text may fill it without a terminating zero.
    std::string text = SystemToUtf8(std::string_view(out.return_msg, strnlen(out.return_msg, sizeof out.return_msg)));
    std::string message = mFilter.mName + ": " + what + " failed";
    if (err != PF_Err_NONE) {
        message += " with error " + DescribeError(err);
    }
    if (!text.empty()) {
        message += ": " + text;
    }
    // A cancel is an interruption only while the stop flag is set; a filter that cancels by itself
    // gets the ordinary filter failure.
    if (err == PF_Interrupt_CANCEL && StopFlag().load()) {
        throw Failure{StopSignal().load() == SIGTERM ? kExitTerminated : kExitInterrupted, message};
    }
    throw Failure{kExitFilter, message};
}

void Session::Setup()
{
    const PF_Err err = mDispatcher->GlobalSetup();
    // Tested ahead of Check, which would report this as a filter failure instead of a module one.
    if (err == PF_Err_INVALID_INDEX) {
        throw Failure{kExitModule, "\"" + mFilter.mName + "\" (" + std::to_string(mFilter.mId) +
                                       ") is not served by this build; krvhost list --served names those that are"};
    }
    // Recorded before Check can throw, and from err alone: a setup that succeeded but posted a
    // message still gets its setdown.
    mGlobalSetUp = err == PF_Err_NONE;
    Check(err, "global setup");
    mOutFlags = mDispatcher->LastOut().out_flags;
    mOutFlags2 = mDispatcher->LastOut().out_flags2;
    Check(mDispatcher->ParamsSetup(), "parameter setup");
}

void Session::SetTime(int32_t time)
{
    mEffect->Settings().mCurrentTime = time;
    mDispatcher->SetTime(time);
}

std::vector<std::string> Session::Teardown()
{
    // The host's arbitrary-data values go back while the module can still take them.
    if (mGlobalSetUp) {
        mEffect->Params().DisposeArbitrary();
    }
    if (mSequenceSetUp) {
        // Cleared before the command, so that a throw from it does not make the destructor send it
        // again.
        mSequenceSetUp = false;
        mDispatcher->SequenceSetdown();
    }
    if (mGlobalSetUp) {
        mGlobalSetUp = false;
        mDispatcher->GlobalSetdown();
        // Comes after the global setdown, the module's last chance to give back what it holds.
        mHost->CheckLeaks();
    }
    std::vector<std::string> problems;
    for (const testhost::ProblemReport& report : mHost->Problems().All()) {
        problems.push_back(std::string(testhost::ProblemName(report.mKind)) + ": " + report.mDetail);
    }
    mHost->Problems().Clear();
    return problems;
}

} // namespace krvhost
