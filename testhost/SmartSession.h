// The host's side of one smart render: the layers SMART_PRE_RENDER checked out (by checkout
// identifier), their pixels handed out during SMART_RENDER, the output world, and the
// pre-render data. The host releases everything when the render ends, as a real host does.
#pragma once

#include <cstdint>
#include <map>

#include "aesdk/pf_smart.h"

namespace testhost {

class Effect;

class SmartSession {
public:
    SmartSession(Effect& effect, int32_t time);
    ~SmartSession(); // Finish()
    SmartSession(const SmartSession&) = delete;
    SmartSession& operator=(const SmartSession&) = delete;

    Effect& GetEffect() const { return mEffect; }
    int32_t Time() const { return mTime; }

    PF_Err CheckoutLayer(PF_ParamIndex index, int32_t checkoutId, const PF_RenderRequest& request,
                         int32_t time, PF_CheckoutResult* result);
    PF_Err LayerPixels(int32_t checkoutId, PF_LayerDef** pixels);
    PF_Err ReleasePixels(int32_t checkoutId);
    void SetOutput(PF_LayerDef* output) { mOutput = output; }
    PF_Err Output(PF_LayerDef** output);

    // What the pre-render answered, for the host to free after the render.
    void KeepPreRenderData(const PF_PreRenderOutput& output);
    // Releases every layer world and frees the pre-render data through the module's function.
    void Finish();

    int32_t CheckoutCount() const { return static_cast<int32_t>(mCheckouts.size()); }

private:
    struct Checkout {
        PF_ParamIndex mIndex = 0;
        int32_t mTime = 0;
        PF_CheckoutResult mResult{};
        bool mHasLayer = false;
        bool mHasPixels = false;
        PF_LayerDef mPixels{};
    };

    Effect& mEffect;
    const int32_t mTime;
    std::map<int32_t, Checkout> mCheckouts;
    PF_LayerDef* mOutput = nullptr;
    void* mPreRenderData = nullptr;
    PF_DeletePreRenderDataFunc mDeletePreRenderData = nullptr;
};

} // namespace testhost
