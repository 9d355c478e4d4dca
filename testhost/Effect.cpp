/*
 * Holds the per-instance state that host commands and module callbacks share. The values a module
 * answers with are read and written under mMutex, while the layer size comes from the parameters
 * or the settings without that lock.
 */
#include "testhost/Effect.h"

#include "testhost/ModuleArbitrary.h"

namespace testhost {

// mParams is declared before mSettings, so the address passed here points to a member not yet
// constructed and must not be read through during construction.
Effect::Effect(Host& host, uint32_t filterId, int32_t layerId)
    : mHost(host), mFilterId(filterId), mLayerId(layerId), mParams(&mSettings.mTimeScale)
{
    mParams.SetArbitraryHandler(std::make_unique<ModuleArbitrary>(*this));
}

void Effect::LayerSize(int32_t* width, int32_t* height) const
{
    if (auto input = mParams.Layer(0)) {
        *width = input->mWidth;
        *height = input->mHeight;
    } else {
        *width = mSettings.mWidth;
        *height = mSettings.mHeight;
    }
}

PF_Handle Effect::SequenceData() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSequenceData;
}

void Effect::SetSequenceData(PF_Handle handle)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Only the handle is replaced; the previous one is not disposed here.
    mSequenceData = handle;
}

PF_Handle Effect::FrameData() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFrameData;
}

void Effect::SetFrameData(PF_Handle handle)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFrameData = handle;
}

void Effect::SetDeclaredCount(int32_t numParams)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDeclaredCount = numParams;
}

int32_t Effect::DeclaredCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDeclaredCount;
}

void Effect::SetCustomUI(const PF_CustomUIInfo& info)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mHasCustomUI = true;
    mCustomUI = info;
}

bool Effect::HasCustomUI(PF_CustomUIInfo* info) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The info is filled even when the result is false, and then holds the zeroed default.
    if (info != nullptr) {
        *info = mCustomUI;
    }
    return mHasCustomUI;
}

} // namespace testhost
