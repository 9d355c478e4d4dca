// "PF AE App Suite": the application's background colour, its colour picker (scripted) and
// redraw requests.
#include "testhost/Host.h"
#include "testhost/Suites.h"
#include "testhost/ThreadGate.h"

namespace testhost {

namespace {

// The command's host wins over any other live one. The result is null when there is no command and
// no live host, and callers refuse the call then.
Host* CurrentHost(const char* callback)
{
    CommandFrame* frame = ThreadGate::Enter(callback, nullptr);
    return frame != nullptr ? frame->mHost : Host::AnyLive();
}

PF_Err GetBgColor(PF_App_Color* colour)
{
    Host* host = CurrentHost("PF_AppGetBgColor");
    if (host == nullptr || colour == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *colour = host->BackgroundColor();
    return PF_Err_NONE;
}

PF_Err ColorPickerDialog(const char* title, const PF_PixelFloat* sample, PF_Boolean, PF_PixelFloat* result)
{
    Host* host = CurrentHost("PF_AppColorPickerDialog");
    if (host == nullptr || sample == nullptr || result == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Recorded before the answer is looked up, so a cancelled dialog leaves its title behind as
    // well.
    host->RecordColorPickerTitle(title);
    const auto answer = host->ColorPickerAnswer();
    // Having no scripted answer plays the user's cancel: the caller gets PF_Interrupt_CANCEL and
    // its result is left untouched. The sample colour must be given but does not affect the
    // answer.
    if (!answer) {
        return PF_Interrupt_CANCEL;
    }
    *result = *answer;
    return PF_Err_NONE;
}

// The context and rectangle are ignored, so the log counts a partial redraw request the same as a
// full one.
PF_Err InvalidateRect(PF_ContextH, const PF_LRect*)
{
    Host* host = CurrentHost("PF_InvalidateRect");
    if (host == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    host->Log().AddInvalidation();
    return PF_Err_NONE;
}

} // namespace

const PF_AppSuite6* AppSuite()
{
    static const PF_AppSuite6 sSuite = {GetBgColor, ColorPickerDialog, InvalidateRect};
    return &sSuite;
}

} // namespace testhost
