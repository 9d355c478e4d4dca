// "AEGP PF Interface Suite", "AEGP Layer Suite" and "AEGP Effect Suite" over the host's
// composition: one layer per effect instance, no parents, cameras or lights, identity
// transforms, layer time equal to composition time. An effect's address doubles as its
// layer and effect handles; the composition's handle is the host's address.
#include <algorithm>
#include <cstring>
#include <string>

#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/Suites.h"
#include "testhost/ThreadGate.h"

namespace testhost {

namespace {

Effect* LayerEffect(const void* layer, const char* callback)
{
    return EnterEffectCallback(layer, callback, nullptr);
}

A_Time EffectTime(const Effect& effect, int32_t value)
{
    return {value, effect.Settings().mTimeScale};
}

A_Err GetEffectLayer(PF_ProgPtr ref, AEGP_LayerH* layer)
{
    Effect* effect = EnterEffectCallback(ref, "AEGP_GetEffectLayer", nullptr);
    if (effect == nullptr || layer == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *layer = reinterpret_cast<AEGP_LayerH>(effect);
    return PF_Err_NONE;
}

A_Err GetNewEffectForEffect(AEGP_PluginID, PF_ProgPtr ref, AEGP_EffectRefH* result)
{
    Effect* effect = EnterEffectCallback(ref, "AEGP_GetNewEffectForEffect", nullptr);
    if (effect == nullptr || result == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *result = reinterpret_cast<AEGP_EffectRefH>(effect);
    return PF_Err_NONE;
}

A_Err ConvertEffectToCompTime(PF_ProgPtr ref, int32_t time, uint32_t scale, A_Time* compTime)
{
    Effect* effect = EnterEffectCallback(ref, "AEGP_ConvertEffectToCompTime", nullptr);
    if (effect == nullptr || compTime == nullptr || scale == 0) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *compTime = {time, scale};
    return PF_Err_NONE;
}

A_Err GetEffectCamera(PF_ProgPtr ref, const A_Time*, AEGP_LayerH* camera)
{
    Effect* effect = EnterEffectCallback(ref, "AEGP_GetEffectCamera", nullptr);
    if (effect == nullptr || camera == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *camera = nullptr;
    return PF_Err_NONE;
}

A_Err GetCompNumLayers(AEGP_CompH comp, int32_t* count)
{
    auto* host = reinterpret_cast<Host*>(comp);
    ThreadGate::Enter("AEGP_GetCompNumLayers", nullptr);
    if (!Host::IsLive(host) || count == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *count = host->EffectCount();
    return PF_Err_NONE;
}

A_Err GetCompLayerByIndex(AEGP_CompH comp, int32_t index, AEGP_LayerH* layer)
{
    auto* host = reinterpret_cast<Host*>(comp);
    ThreadGate::Enter("AEGP_GetCompLayerByIndex", nullptr);
    if (!Host::IsLive(host) || layer == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *layer = reinterpret_cast<AEGP_LayerH>(host->EffectAt(index));
    return *layer == nullptr ? PF_Err_INVALID_INDEX : PF_Err_NONE;
}

A_Err GetLayerName(AEGP_PluginID, AEGP_LayerH layer, char name[AEGP_MAX_LAYER_NAME_SIZE])
{
    Effect* effect = LayerEffect(layer, "AEGP_GetLayerName");
    if (effect == nullptr || name == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    const std::string& text = effect->Settings().mLayerName;
    const std::size_t length = std::min<std::size_t>(text.size(), AEGP_MAX_LAYER_NAME_SIZE - 1);
    std::memcpy(name, text.data(), length);
    name[length] = '\0';
    return PF_Err_NONE;
}

A_Err GetLayerFlags(AEGP_LayerH layer, AEGP_LayerFlags* flags)
{
    Effect* effect = LayerEffect(layer, "AEGP_GetLayerFlags");
    if (effect == nullptr || flags == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *flags = effect->Settings().mLayerFlags;
    return PF_Err_NONE;
}

A_Err GetLayerParentComp(AEGP_LayerH layer, AEGP_CompH* comp)
{
    Effect* effect = LayerEffect(layer, "AEGP_GetLayerParentComp");
    if (effect == nullptr || comp == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *comp = reinterpret_cast<AEGP_CompH>(&effect->GetHost());
    return PF_Err_NONE;
}

A_Err GetLayerObjectType(AEGP_LayerH layer, AEGP_ObjectType* type)
{
    if (LayerEffect(layer, "AEGP_GetLayerObjectType") == nullptr || type == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *type = AEGP_ObjectType_AV;
    return PF_Err_NONE;
}

A_Err GetLayerParent(AEGP_LayerH layer, AEGP_LayerH* parent)
{
    if (LayerEffect(layer, "AEGP_GetLayerParent") == nullptr || parent == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *parent = nullptr;
    return PF_Err_NONE;
}

A_Err GetLayerToWorldXform(AEGP_LayerH layer, const A_Time*, A_Matrix4* transform)
{
    if (LayerEffect(layer, "AEGP_GetLayerToWorldXform") == nullptr || transform == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    std::memset(transform, 0, sizeof *transform);
    for (int i = 0; i < 4; ++i) {
        transform->mat[i][i] = 1.0;
    }
    return PF_Err_NONE;
}

// Durations, in-points, offsets and current times share one shape.
template <typename Pick>
A_Err LayerTime(AEGP_LayerH layer, const char* callback, A_Time* time, Pick pick)
{
    Effect* effect = LayerEffect(layer, callback);
    if (effect == nullptr || time == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *time = EffectTime(*effect, pick(effect->Settings()));
    return PF_Err_NONE;
}

A_Err GetLayerDuration(AEGP_LayerH layer, AEGP_LTimeMode, A_Time* duration)
{
    return LayerTime(layer, "AEGP_GetLayerDuration", duration,
                     [](const EffectSettings& s) { return s.mTotalTime; });
}

A_Err GetLayerInPoint(AEGP_LayerH layer, AEGP_LTimeMode, A_Time* inPoint)
{
    return LayerTime(layer, "AEGP_GetLayerInPoint", inPoint, [](const EffectSettings&) { return 0; });
}

A_Err GetLayerOffset(AEGP_LayerH layer, A_Time* offset)
{
    return LayerTime(layer, "AEGP_GetLayerOffset", offset, [](const EffectSettings&) { return 0; });
}

A_Err GetLayerCurrentTime(AEGP_LayerH layer, AEGP_LTimeMode, A_Time* time)
{
    return LayerTime(layer, "AEGP_GetLayerCurrentTime", time,
                     [](const EffectSettings& s) { return s.mCurrentTime; });
}

A_Err ConvertCompToLayerTime(AEGP_LayerH layer, const A_Time* compTime, A_Time* layerTime)
{
    if (LayerEffect(layer, "AEGP_ConvertCompToLayerTime") == nullptr || compTime == nullptr ||
        layerTime == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *layerTime = *compTime;
    return PF_Err_NONE;
}

A_Err GetLayerID(AEGP_LayerH layer, int32_t* id)
{
    Effect* effect = LayerEffect(layer, "AEGP_GetLayerID");
    if (effect == nullptr || id == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *id = effect->LayerId();
    return PF_Err_NONE;
}

A_Err DisposeEffect(AEGP_EffectRefH effect)
{
    return LayerEffect(effect, "AEGP_DisposeEffect") == nullptr ? PF_Err_BAD_CALLBACK_PARAM
                                                                : PF_Err_NONE;
}

} // namespace

const AEGP_PFInterfaceSuite1* PFInterfaceSuite()
{
    static const AEGP_PFInterfaceSuite1 sSuite = {GetEffectLayer, GetNewEffectForEffect,
                                                  ConvertEffectToCompTime, GetEffectCamera};
    return &sSuite;
}

const AEGP_LayerSuite11* LayerSuite()
{
    static const AEGP_LayerSuite11 sSuite = {
        GetCompNumLayers,   GetCompLayerByIndex,    GetLayerName,     GetLayerFlags,
        GetLayerParentComp, GetLayerObjectType,     GetLayerParent,   GetLayerToWorldXform,
        GetLayerDuration,   GetLayerInPoint,        GetLayerOffset,   ConvertCompToLayerTime,
        GetLayerCurrentTime, GetLayerID};
    return &sSuite;
}

const AEGP_EffectSuite1* EffectSuite()
{
    static const AEGP_EffectSuite1 sSuite = {DisposeEffect};
    return &sSuite;
}

} // namespace testhost
