// The interact callbacks (PF_InData.inter).
#include <cstring>
#include <string>

#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/LayerSource.h"
#include "testhost/ThreadGate.h"

namespace testhost {

namespace {

// Ends a malformed call in one statement by reporting it and giving the error to return. It needs
// an effect to reach the host, so it is used only after EnterEffectCallback has supplied one.
PF_Err BadArgument(Effect& effect, const char* what)
{
    effect.GetHost().Problems().Report(Problem::BadCallbackArgument, what);
    return PF_Err_BAD_CALLBACK_PARAM;
}

// A time of the caller's scale in the effect's units.
int32_t ToEffectTime(const Effect& effect, int32_t time, uint32_t scale)
{
    // The product is formed in 64 bits because a 32-bit time multiplied by the scale could
    // overflow. Division truncates toward zero: time 1 at scale 3 for an effect of 100 units per
    // second gives 33. The scale must not be zero; CheckoutParam rejects that beforehand.
    return static_cast<int32_t>(int64_t(time) * effect.Settings().mTimeScale / scale);
}

// Resolves the parameter's value at the requested time and, when a layer is bound, checks out its
// render too. Only a checkout that gets to the end is counted, recorded and passed to the hook.
PF_Err CheckoutParam(PF_ProgPtr ref, PF_ParamIndex index, int32_t whatTime, int32_t timeStep,
                     uint32_t timeScale, PF_ParamDef* param)
{
    CommandFrame* frame = nullptr;
    Effect* effect = EnterEffectCallback(ref, "checkout_param", &frame);
    if (effect == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (param == nullptr || timeScale == 0) {
        return BadArgument(*effect, "checkout_param without a record or with time scale 0");
    }
    // Cleared before the index is checked, so an invalid index leaves the caller a zeroed record
    // instead of old contents.
    std::memset(param, 0, sizeof *param);
    if (!effect->Params().Valid(index)) {
        return PF_Err_INVALID_INDEX;
    }
    const int32_t time = ToEffectTime(*effect, whatTime, timeScale);
    *param = effect->Params().ValueAt(index, time);
    if (param->param_type == PF_Param_LAYER) {
        // Only dephault survives from the stored value. With no layer bound the rest stays zero,
        // so data is null and the call still succeeds.
        const int32_t dephault = param->u.ld.dephault;
        std::memset(&param->u.ld, 0, sizeof param->u.ld);
        param->u.ld.dephault = dephault;
        if (auto layer = effect->Params().Layer(index)) {
            Host& host = effect->GetHost();
            const PF_Err err = host.LayerRenders().Checkout(host.Profile().mWorldFormat, layer, time,
                                                            {0, 0, layer->mWidth, layer->mHeight},
                                                            &param->u.ld);
            if (err != PF_Err_NONE) {
                return err;
            }
            // Checkout was given the whole layer record to fill, so dephault is put back
            // afterwards.
            param->u.ld.dephault = dephault;
        }
    }
    if (frame != nullptr) {
        ++frame->mCounts.mCheckouts;
    }
    const bool layer = param->param_type == PF_Param_LAYER && param->u.ld.data != nullptr;
    effect->GetHost().RecordParamCheckout({index, time, ToEffectTime(*effect, timeStep, timeScale),
                                           layer ? param->u.ld.width : 0, layer ? param->u.ld.height : 0});
    // The hook runs last, when the record is filled and the checkout is already counted and
    // recorded.
    effect->GetHost().RunCheckoutHook(*effect, index, time);
    return PF_Err_NONE;
}

// Takes back what CheckoutParam gave. Only a layer record with pixels has anything to release;
// other records, including a layer parameter with nothing bound, just raise the count, matching
// how their checkout was counted.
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
    // The renders are asked first, and the world allocator only if they do not know the record.
    // Pixels that neither recognises are reported and not counted.
    if (param->param_type == PF_Param_LAYER && param->u.ld.data != nullptr &&
        !effect->GetHost().LayerRenders().Checkin(&param->u.ld)) {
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
    // A known frame must be running PARAMS_SETUP. Without a frame the declaration goes on to
    // Params().Add, which can still refuse it with a reason.
    if (frame != nullptr && frame->mCmd != PF_Cmd_PARAMS_SETUP) {
        host.Problems().Report(Problem::BadParamDeclaration,
                               "add_param during command " + std::to_string(frame->mCmd));
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    std::string reason;
    const PF_Err err = effect->Params().Add(index, *def, host.Profile().mVersion, &reason);
    if (err != PF_Err_NONE) {
        // The name may fill its array without a terminating zero, so strnlen bounds the read to
        // the array.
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
    // The host's answer travels back as the error code itself: PF_Interrupt_CANCEL to stop,
    // PF_Err_NONE to go on. Progress answers the same way.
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

// Layer sound: float samples of a bound layer's scripted signal, checked out and in like
// parameters and counted with them.
PF_Err CheckoutLayerAudio(PF_ProgPtr ref, PF_ParamIndex index, int32_t start, int32_t duration,
                          uint32_t timeScale, PF_UFixed rate, int32_t bytesPerSample,
                          int32_t channels, int32_t format, PF_LayerAudio* audio)
{
    // The handle is cleared before the first check, so each failing return leaves it null.
    if (audio != nullptr) {
        *audio = nullptr;
    }
    CommandFrame* frame = nullptr;
    Effect* effect = EnterEffectCallback(ref, "checkout_layer_audio", &frame);
    if (effect == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Only one or two channels of 4-byte float pass, because LayerAudio renders float samples and
    // mixes at most two channels. The time scale and the rate become divisors there, so neither
    // may be zero.
    if (audio == nullptr || timeScale == 0 || rate == 0 || (channels != 1 && channels != 2) ||
        bytesPerSample != 4 || format != PF_SIGNED_FLOAT) {
        return BadArgument(*effect, "checkout_layer_audio without a handle or with an unsupported format");
    }
    if (!effect->Params().Valid(index)) {
        return PF_Err_INVALID_INDEX;
    }
    const std::shared_ptr<const LayerSource> layer = effect->Params().Layer(index);
    if (layer == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *audio = effect->Audio().Checkout(
        *layer, {index, start, duration, timeScale, rate, bytesPerSample, channels, format});
    // Null means the span was longer than LayerAudio::kMaxSeconds, 600 seconds; a layer without
    // sound still gets a handle.
    if (*audio == nullptr) {
        return PF_Err_OUT_OF_MEMORY;
    }
    if (frame != nullptr) {
        ++frame->mCounts.mCheckouts;
    }
    return PF_Err_NONE;
}

PF_Err CheckinLayerAudio(PF_ProgPtr ref, PF_LayerAudio audio)
{
    CommandFrame* frame = nullptr;
    Effect* effect = EnterEffectCallback(ref, "checkin_layer_audio", &frame);
    if (effect == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // A second check-in of the same handle fails here too, since the first one removed it.
    if (!effect->Audio().Checkin(audio)) {
        effect->GetHost().Problems().Report(Problem::BadCheckin,
                                            "checkin of layer audio the host did not check out");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (frame != nullptr) {
        ++frame->mCounts.mCheckins;
    }
    return PF_Err_NONE;
}

// Reads a checked-out handle without touching the counts. Each output pointer may be null, and
// results pass through locals, so a failed lookup changes nothing but the cleared data pointer and
// count.
PF_Err GetAudioData(PF_ProgPtr ref, PF_LayerAudio audio, PF_SndSamplePtr* data, int32_t* count,
                    PF_UFixed* rate, int32_t* bytesPerSample, int32_t* channels, int32_t* format)
{
    if (data != nullptr) {
        *data = nullptr;
    }
    if (count != nullptr) {
        *count = 0;
    }
    Effect* effect = EnterEffectCallback(ref, "get_audio_data", nullptr);
    if (effect == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    const float* samples = nullptr;
    int32_t values = 0;
    PF_UFixed givenRate = 0;
    int32_t givenChannels = 0;
    if (!effect->Audio().Data(audio, &samples, &values, &givenRate, &givenChannels)) {
        return BadArgument(*effect, "get_audio_data of layer audio the host did not check out");
    }
    // The samples belong to the handle's record, so this pointer is good only until
    // CheckinLayerAudio. The cast drops const to fit the callback's signature.
    if (data != nullptr) {
        *data = const_cast<float*>(samples);
    }
    if (count != nullptr) {
        *count = values;
    }
    if (rate != nullptr) {
        *rate = givenRate;
    }
    if (bytesPerSample != nullptr) {
        *bytesPerSample = 4;
    }
    if (channels != nullptr) {
        *channels = givenChannels;
    }
    if (format != nullptr) {
        *format = PF_SIGNED_FLOAT;
    }
    return PF_Err_NONE;
}

} // namespace

const PF_InteractCallbacks& InteractCallbacks()
{
    // The initialisers are positional, so their order must match the fields of
    // PF_InteractCallbacks. The table is built once, on the first call, and later calls return the
    // same one.
    static const PF_InteractCallbacks sCallbacks = {
        CheckoutParam, CheckinParam, AddParam,          AbortCheck,        Progress,
        RegisterUi,    CheckoutLayerAudio, CheckinLayerAudio, GetAudioData};
    return sCallbacks;
}

} // namespace testhost
