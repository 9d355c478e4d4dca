// The utility callbacks (PF_InData.utils): host handles, worlds and formatting.
#include <cstdarg>
#include <cstdio>

#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/ThreadGate.h"

namespace testhost {

namespace {

// The host of the command this thread carries, or (after the gate's report) any live one.
Host* HostFor(const char* callback, CommandFrame** frame)
{
    *frame = ThreadGate::Enter(callback, nullptr);
    // On the fall-back path the frame is null although a host may be found, so callers test the
    // two separately.
    return *frame != nullptr ? (*frame)->mHost : Host::AnyLive();
}

PF_Handle NewHandle(uint64_t size)
{
    CommandFrame* frame = nullptr;
    Host* host = HostFor("host_new_handle", &frame);
    return host == nullptr ? nullptr : host->Handles().New(size);
}

void* LockHandle(PF_Handle handle)
{
    CommandFrame* frame = nullptr;
    Host* host = HostFor("host_lock_handle", &frame);
    void* data = host == nullptr ? nullptr : host->Handles().Lock(handle);
    // Only a lock that returned data is counted. The enclosing CommandScope compares locks with
    // unlocks, so counting a failed lock would produce a false report.
    if (data != nullptr && frame != nullptr) {
        ++frame->mCounts.mLocks;
    }
    return data;
}

void UnlockHandle(PF_Handle handle)
{
    CommandFrame* frame = nullptr;
    Host* host = HostFor("host_unlock_handle", &frame);
    // The order of the conditions matters: the unlock is carried out even when the thread has no
    // frame, and only the counting is skipped.
    if (host != nullptr && host->Handles().Unlock(handle) && frame != nullptr) {
        ++frame->mCounts.mUnlocks;
    }
}

void DisposeHandle(PF_Handle handle)
{
    CommandFrame* frame = nullptr;
    if (Host* host = HostFor("host_dispose_handle", &frame)) {
        host->Handles().Dispose(handle);
    }
}

uint64_t GetHandleSize(PF_Handle handle)
{
    CommandFrame* frame = nullptr;
    Host* host = HostFor("host_get_handle_size", &frame);
    return host == nullptr ? 0 : host->Handles().Size(handle);
}

PF_Err ResizeHandle(uint64_t size, PF_Handle* handle)
{
    CommandFrame* frame = nullptr;
    Host* host = HostFor("host_resize_handle", &frame);
    // The gate has already been entered here, so a call from a thread with no command is reported
    // even if its handle argument is null.
    if (host == nullptr || handle == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return host->Handles().Resize(size, *handle);
}

PF_Err NewWorld(PF_ProgPtr ref, int32_t width, int32_t height, PF_NewWorldFlags flags,
                PF_LayerDef* world)
{
    // Unlike the handle callbacks, this one gets an effect from ref, and the world is allocated by
    // that effect's host.
    Effect* effect = EnterEffectCallback(ref, "new_world", nullptr);
    if (effect == nullptr || world == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    WorldSpec request;
    request.mWidth = width;
    request.mHeight = height;
    // Float wins when both depth flags are set; with neither, the world has 8-bit channels.
    request.mFormat = (flags & PF_NewWorldFlag_FLOAT_PIXELS)  ? PF_PixelFormat_ARGB128
                   : (flags & PF_NewWorldFlag_DEEP_PIXELS) ? PF_PixelFormat_ARGB64
                                                           : PF_PixelFormat_ARGB32;
    // Without this flag the allocator fills the pixels with a nonzero pattern. The request's
    // mWriteable keeps its default of true.
    request.mClear = (flags & PF_NewWorldFlag_CLEAR_PIXELS) != 0;
    return effect->GetHost().Worlds().Allocate(request, world);
}

PF_Err DisposeWorld(PF_ProgPtr ref, PF_LayerDef* world)
{
    Effect* effect = EnterEffectCallback(ref, "dispose_world", nullptr);
    if (effect == nullptr || world == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return effect->GetHost().Worlds().Release(world);
}

// Writes at most PF_MAX_RETURN_MSG_LEN bytes including the terminating null, and cuts off longer
// text. The result is that of vsnprintf, the length of the whole text, so it can be larger than
// what was stored; a null argument gives -1.
int AnsiSprintf(char* buffer, const char* format, ...)
{
    if (buffer == nullptr || format == nullptr) {
        return -1;
    }
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, PF_MAX_RETURN_MSG_LEN, format, arguments);
    va_end(arguments);
    return written;
}

} // namespace

PF_UtilCallbacks MakeUtilCallbacks(const HostProfile& profile)
{
    // Value initialisation leaves every pointer null, so a group the profile turns off stays null
    // and a module can see that it is absent. The formatting callback does not depend on the
    // profile.
    PF_UtilCallbacks callbacks{};
    if (profile.mHandleCallbacks) {
        callbacks.host_new_handle = NewHandle;
        callbacks.host_lock_handle = LockHandle;
        callbacks.host_unlock_handle = UnlockHandle;
        callbacks.host_dispose_handle = DisposeHandle;
        callbacks.host_get_handle_size = GetHandleSize;
        callbacks.host_resize_handle = ResizeHandle;
    }
    if (profile.mWorldCallbacks) {
        callbacks.new_world = NewWorld;
        callbacks.dispose_world = DisposeWorld;
    }
    callbacks.ansi.sprintf = AnsiSprintf;
    return callbacks;
}

} // namespace testhost
