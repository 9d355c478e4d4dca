// The interact callbacks (PF_InData.inter).
#include <cstring>
#include <string>

#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/LayerWorlds.h"
#include "testhost/ThreadGate.h"

namespace testhost {

namespace {

PF_Err BadArgument(Effect& effect, const char* what)
{
    effect.GetHost().Problems().Report(Problem::BadCallbackArgument, what);
    return PF_Err_BAD_CALLBACK_PARAM;
}

// A time of the caller's scale in the effect's units.
int32_t ToEffectTime(const Effect& effect, int32_t time, uint32_t scale)
{
    return static_cast<int32_t>(int64_t(time) * effect.Settings().mTimeScale / scale);
}

PF_Err CheckoutParam(PF_ProgPtr ref, PF_ParamIndex index, int32_t whatTime, int32_t timeStep,
                     uint32_t timeScale, PF_ParamDef* param)
{
    (void)timeStep;
    CommandFrame* frame = nullptr;
    Effect* effect = EnterEffectCallback(ref, "checkout_param", &frame);
    if (effect == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (param == nullptr || timeScale == 0) {
        return BadArgument(*effect, "checkout_param without a record or with time scale 0");
    }
    std::memset(param, 0, sizeof *param);
    if (!effect->Params().Valid(index)) {
        return PF_Err_INVALID_INDEX;
    }
    const int32_t time = ToEffectTime(*effect, whatTime, timeScale);
    *param = effect->Params().ValueAt(index, time);
    if (param->param_type == PF_Param_LAYER) {
        const int32_t dephault = param->u.ld.dephault;
        std::memset(&param->u.ld, 0, sizeof param->u.ld);
        param->u.ld.dephault = dephault;
        if (auto layer = effect->Params().Layer(index)) {
            Host& host = effect->GetHost();
            const PF_Err err = MakeLayerWorld(host.Worlds(), host.Profile().mWorldFormat, *layer,
                                              time, {0, 0, layer->mWidth, layer->mHeight},
                                              &param->u.ld);
            if (err != PF_Err_NONE) {
                return err;
            }
            param->u.ld.dephault = dephault;
        }
    }
    if (frame != nullptr) {
        ++frame->mCounts.mCheckouts;
    }
    effect->GetHost().RunCheckoutHook(*effect, index, time);
    return PF_Err_NONE;
}

PF_Err CheckinParam(PF_ProgPtr ref, PF_ParamDef* param)
{
    CommandFrame* frame = nullptr;
    Effect* effect = EnterEffectCallback(ref, "checkin_param", &frame);
    if (effect == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (param == nullptr) {
        return BadArgument(*effect, "checkin_param without a record");
    }
    if (param->param_type == PF_Param_LAYER && param->u.ld.data != nullptr) {
        WorldAllocator& worlds = effect->GetHost().Worlds();
        if (!worlds.Owns(param->u.ld.data)) {
            effect->GetHost().Problems().Report(Problem::BadCheckin,
                                                "checkin of a layer the host did not check out");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        worlds.Release(&param->u.ld);
    }
    if (frame != nullptr) {
        ++frame->mCounts.mCheckins;
    }
    return PF_Err_NONE;
}

PF_Err AddParam(PF_ProgPtr ref, PF_ParamIndex index, PF_ParamDef* def)
{
    CommandFrame* frame = nullptr;
    Effect* effect = EnterEffectCallback(ref, "add_param", &frame);
    if (effect == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    Host& host = effect->GetHost();
    if (def == nullptr) {
        return BadArgument(*effect, "add_param without a record");
    }
    if (frame != nullptr && frame->mCmd != PF_Cmd_PARAMS_SETUP) {
        host.Problems().Report(Problem::BadParamDeclaration,
                               "add_param during command " + std::to_string(frame->mCmd));
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    std::string reason;
    const PF_Err err = effect->Params().Add(index, *def, host.Profile().mVersion, &reason);
    if (err != PF_Err_NONE) {
        std::string detail(def->name, strnlen(def->name, sizeof def->name));
        detail.append(": ").append(reason);
        host.Problems().Report(Problem::BadParamDeclaration, std::move(detail));
    }
    return err;
}

PF_Err AbortCheck(PF_ProgPtr ref)
{
    Effect* effect = EnterEffectCallback(ref, "abort", nullptr);
    if (effect == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return effect->GetHost().Abort().CheckAbort() ? PF_Interrupt_CANCEL : PF_Err_NONE;
}

PF_Err Progress(PF_ProgPtr ref, int32_t current, int32_t total)
{
    Effect* effect = EnterEffectCallback(ref, "progress", nullptr);
    if (effect == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return effect->GetHost().Abort().ReportProgress(current, total) ? PF_Interrupt_CANCEL
                                                                    : PF_Err_NONE;
}

PF_Err RegisterUi(PF_ProgPtr ref, PF_CustomUIInfo* info)
{
    Effect* effect = EnterEffectCallback(ref, "register_ui", nullptr);
    if (effect == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (info == nullptr) {
        return BadArgument(*effect, "register_ui without a record");
    }
    effect->SetCustomUI(*info);
    return PF_Err_NONE;
}

// Layer audio is not modelled yet: the module sees a host without audio.
PF_Err CheckoutLayerAudio(PF_ProgPtr ref, PF_ParamIndex, int32_t, int32_t, uint32_t, PF_UFixed,
                          int32_t, int32_t, int32_t, PF_LayerAudio* audio)
{
    if (audio != nullptr) {
        *audio = nullptr;
    }
    EnterEffectCallback(ref, "checkout_layer_audio", nullptr);
    return PF_Err_NOT_IMPLEMENTED;
}

PF_Err CheckinLayerAudio(PF_ProgPtr ref, PF_LayerAudio)
{
    EnterEffectCallback(ref, "checkin_layer_audio", nullptr);
    return PF_Err_NOT_IMPLEMENTED;
}

PF_Err GetAudioData(PF_ProgPtr ref, PF_LayerAudio, PF_SndSamplePtr* data, int32_t* count,
                    PF_UFixed*, int32_t*, int32_t*, int32_t*)
{
    if (data != nullptr) {
        *data = nullptr;
    }
    if (count != nullptr) {
        *count = 0;
    }
    EnterEffectCallback(ref, "get_audio_data", nullptr);
    return PF_Err_NOT_IMPLEMENTED;
}

} // namespace

const PF_InteractCallbacks& InteractCallbacks()
{
    static const PF_InteractCallbacks sCallbacks = {
        CheckoutParam, CheckinParam, AddParam,          AbortCheck,        Progress,
        RegisterUi,    CheckoutLayerAudio, CheckinLayerAudio, GetAudioData};
    return sCallbacks;
}

} // namespace testhost
