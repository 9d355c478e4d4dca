// The callbacks of the smart-render records. They reach the render through the command
// this thread carries, so concurrent smart renders keep their own sessions.
#include <string>

#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/SmartSession.h"
#include "testhost/ThreadGate.h"

namespace testhost {

namespace {

// Finds the session of the smart render this thread is running, or null if the call does not fit
// it. The command must be the expected one and the session must belong to the effect behind ref,
// so pixels cannot be asked for during pre-render, nor through another effect's reference.
SmartSession* SessionFor(PF_ProgPtr ref, const char* callback, PF_Cmd expected)
{
    CommandFrame* frame = nullptr;
    Effect* effect = EnterEffectCallback(ref, callback, &frame);
    if (effect == nullptr || frame == nullptr) {
        return nullptr;
    }
    // The null test comes first because the last condition dereferences the session.
    if (frame->mSmart == nullptr || frame->mCmd != expected || &frame->mSmart->GetEffect() != effect) {
        effect->GetHost().Problems().Report(Problem::BadCallbackArgument,
                                            std::string(callback) + " outside its smart command");
        return nullptr;
    }
    return frame->mSmart;
}

PF_Err CheckoutLayer(PF_ProgPtr ref, PF_ParamIndex index, int32_t checkoutId,
                     const PF_RenderRequest* request, int32_t whatTime, int32_t timeStep,
                     uint32_t timeScale, PF_CheckoutResult* result)
{
    (void)timeStep;
    SmartSession* session = SessionFor(ref, "checkout_layer", PF_Cmd_SMART_PRE_RENDER);
    // A zero time scale is refused here because it is the divisor in the time conversion below.
    if (session == nullptr || request == nullptr || result == nullptr || timeScale == 0) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    Effect& effect = session->GetEffect();
    // Checked before the session looks the parameter up by this index. The result is cleared so
    // the caller does not read old rectangles after the error.
    if (!effect.Params().Valid(index)) {
        *result = {};
        return PF_Err_INVALID_INDEX;
    }
    // Converts the caller's time to the effect's time scale. Time 10 at scale 30 becomes 10 * 600
    // / 30 = 200 at scale 600; fractions are cut off, so 1 at scale 3 becomes 33 at scale 100. The
    // product is 64-bit because it can exceed 32 bits before the division.
    const auto time = static_cast<int32_t>(int64_t(whatTime) * effect.Settings().mTimeScale / timeScale);
    const PF_Err err = session->CheckoutLayer(index, checkoutId, *request, time, result);
    // The hook runs after the session has recorded the checkout and filled the result, and not at
    // all for a failed one.
    if (err == PF_Err_NONE) {
        effect.GetHost().RunCheckoutHook(effect, index, time);
    }
    return err;
}

PF_Err CheckoutLayerPixels(PF_ProgPtr ref, int32_t checkoutId, PF_LayerDef** pixels)
{
    SmartSession* session = SessionFor(ref, "checkout_layer_pixels", PF_Cmd_SMART_RENDER);
    // The session clears the pointer itself, but without a session that has to happen here, so the
    // module is not left with a stale world.
    if (session == nullptr) {
        if (pixels != nullptr) {
            *pixels = nullptr;
        }
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return session->LayerPixels(checkoutId, pixels);
}

PF_Err CheckinLayerPixels(PF_ProgPtr ref, int32_t checkoutId)
{
    SmartSession* session = SessionFor(ref, "checkin_layer_pixels", PF_Cmd_SMART_RENDER);
    // The identifier is checked by the session, which answers an error for one that was never
    // checked out.
    return session == nullptr ? PF_Err_BAD_CALLBACK_PARAM : session->ReleasePixels(checkoutId);
}

PF_Err CheckoutOutput(PF_ProgPtr ref, PF_LayerDef** output)
{
    SmartSession* session = SessionFor(ref, "checkout_output", PF_Cmd_SMART_RENDER);
    if (session == nullptr) {
        if (output != nullptr) {
            *output = nullptr;
        }
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return session->Output(output);
}

} // namespace

PF_PreRenderCallbacks* PreRenderCallbacks()
{
    // One table can serve concurrent renders because it holds only functions; each call finds its
    // session anew through SessionFor.
    static PF_PreRenderCallbacks sCallbacks = {CheckoutLayer};
    return &sCallbacks;
}

PF_SmartRenderCallbacks* SmartRenderCallbacks()
{
    // The order must match the fields of PF_SmartRenderCallbacks: pixels out, pixels in, output.
    static PF_SmartRenderCallbacks sCallbacks = {CheckoutLayerPixels, CheckinLayerPixels,
                                                 CheckoutOutput};
    return &sCallbacks;
}

} // namespace testhost
