// "AEGP Utility Suite": plug-in registration, undo groups and info reports.
#include <cstring>

#include "testhost/Host.h"
#include "testhost/Suites.h"
#include "testhost/ThreadGate.h"

namespace testhost {

namespace {

// Prefers the host of the command this thread carries and falls back to some live host outside a
// command. With several hosts alive, a call made outside a command may therefore be logged on any
// of them.
Host* CurrentHost(const char* callback)
{
    CommandFrame* frame = ThreadGate::Enter(callback, nullptr);
    return frame != nullptr ? frame->mHost : Host::AnyLive();
}

A_Err ReportInfo(AEGP_PluginID, const char* info)
{
    Host* host = CurrentHost("ReportInfo");
    if (host == nullptr || info == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    host->Log().AddMessage(info);
    return PF_Err_NONE;
}

A_Err GetDriverSpecVersion(int16_t* major, int16_t* minor)
{
    Host* host = CurrentHost("GetDriverSpecVersion");
    if (host == nullptr || major == nullptr || minor == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *major = host->Profile().mVersion.major;
    *minor = host->Profile().mVersion.minor;
    return PF_Err_NONE;
}

// Silences nothing and keeps no state: it succeeds whenever a host is found, so starts and ends
// are not matched against each other.
A_Err StartQuietErrors(void*)
{
    return CurrentHost("StartQuietErrors") == nullptr ? PF_Err_BAD_CALLBACK_PARAM : PF_Err_NONE;
}

A_Err EndQuietErrors(A_Boolean, void*)
{
    return CurrentHost("EndQuietErrors") == nullptr ? PF_Err_BAD_CALLBACK_PARAM : PF_Err_NONE;
}

// The answer is an empty message and no error, whatever happened before. The size must be at least
// 1 to leave room for the terminator, while error may be null.
A_Err GetLastErrorMessage(int32_t size, char* buffer, A_Err* error)
{
    if (CurrentHost("GetLastErrorMessage") == nullptr || buffer == nullptr || size < 1) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    buffer[0] = '\0';
    if (error != nullptr) {
        *error = PF_Err_NONE;
    }
    return PF_Err_NONE;
}

A_Err StartUndoGroup(const char* name)
{
    Host* host = CurrentHost("StartUndoGroup");
    if (host == nullptr || name == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Starts and ends share one log in call order: a group named "Blur" is logged as "start Blur",
    // and EndUndoGroup later adds "end". Nesting is not checked here.
    host->Log().AddUndoGroup(std::string("start ") + name);
    return PF_Err_NONE;
}

A_Err EndUndoGroup()
{
    Host* host = CurrentHost("EndUndoGroup");
    if (host == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    host->Log().AddUndoGroup("end");
    return PF_Err_NONE;
}

// The name must be present but is not kept. Each successful call asks the host for an identifier,
// without looking for an earlier registration under the same name.
A_Err RegisterWithAEGP(void*, const char* name, AEGP_PluginID* pluginId)
{
    Host* host = CurrentHost("RegisterWithAEGP");
    if (host == nullptr || name == nullptr || pluginId == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *pluginId = host->RegisterPlugin();
    return PF_Err_NONE;
}

} // namespace

const AEGP_UtilitySuite5* UtilitySuite()
{
    // Bound by position, so the order must follow the struct's members.
    static const AEGP_UtilitySuite5 sSuite = {ReportInfo,          GetDriverSpecVersion,
                                              StartQuietErrors,    EndQuietErrors,
                                              GetLastErrorMessage, StartUndoGroup,
                                              EndUndoGroup,        RegisterWithAEGP};
    return &sSuite;
}

} // namespace testhost
