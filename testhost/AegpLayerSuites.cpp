// "AEGP PF Interface Suite", "AEGP Layer Suite", "AEGP Effect Suite", "AEGP Camera Suite" and
// "AEGP Light Suite" over the host's composition: the scene's layers (Scene.h), top first, then
// one layer per effect instance. An effect's address doubles as its layer and effect handles,
// a scene layer's address is its handle; the composition's handle is the host's address.
// Effects' layers have no parent and the identity transform; an effect's time is its layer's
// start offset before composition time.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/Scene.h"
#include "testhost/Suites.h"
#include "testhost/ThreadGate.h"

namespace testhost {

namespace {

// A layer handle: an effect's layer or a scene layer, entering the gate for the callback.
struct LayerRef {
    // After a successful lookup exactly one of mEffect and mScene is set, so callbacks test mScene
    // and treat the effect as the remaining case.
    Effect* mEffect = nullptr;
    SceneLayer* mScene = nullptr;
    // Owner of whichever layer was found, and the mark of success: it stays null when neither
    // lookup matched.
    Host* mHost = nullptr;
    explicit operator bool() const { return mHost != nullptr; }
};

// Resolves a handle by asking for a scene layer first. EnterEffectCallback reports a handle it
// does not know, so asking it first would report a valid scene layer as a bad argument. Either
// path enters the gate, so callers must not enter it again.
LayerRef FindLayer(const void* layer, const char* callback)
{
    if (SceneLayer* scene = SceneLayer::Find(layer)) {
        ThreadGate::Enter(callback, &scene->GetHost());
        return {nullptr, scene, &scene->GetHost()};
    }
    Effect* effect = EnterEffectCallback(layer, callback, nullptr);
    // The host is read only from a live effect; otherwise the result has three null members and
    // tests false.
    return {effect, nullptr, effect != nullptr ? &effect->GetHost() : nullptr};
}

// The layer at a composition index: the scene's first, then the effects'.
AEGP_LayerH CompLayerAt(const Host& host, int32_t index)
{
    // With 3 scene layers, index 2 is the last scene layer and index 3 becomes EffectAt(0).
    // Callers must reject negative indexes first, as these would pass the test below and reach the
    // scene.
    const int32_t sceneCount = host.GetScene().Count();
    if (index < sceneCount) {
        return reinterpret_cast<AEGP_LayerH>(host.GetScene().At(index));
    }
    // No upper bound is checked here: an index past the scene goes to EffectAt, and
    // GetCompLayerByIndex turns a null from it into PF_Err_INVALID_INDEX.
    return reinterpret_cast<AEGP_LayerH>(host.EffectAt(index - sceneCount));
}

// The value must already be in the effect's own time scale, because it is paired with that scale
// and not converted: 48 at a scale of 24 means two seconds.
A_Time EffectTime(const Effect& effect, int32_t value)
{
    return {value, effect.Settings().mTimeScale};
}

double Seconds(const A_Time* time)
{
    // A null time or a zero scale counts as zero seconds, which also keeps the division defined.
    return time != nullptr && time->scale != 0 ? static_cast<double>(time->value) / time->scale : 0.0;
}

// The layer's start offset in units of scale (kept within 2^40: any time beyond saturates).
int64_t OffsetIn(const Effect& effect, uint32_t scale)
{
    const EffectSettings& settings = effect.Settings();
    // An effect without a time scale is treated as starting with the composition, which avoids
    // dividing by zero below.
    if (settings.mTimeScale == 0) {
        return 0;
    }
    // Multiplying in double keeps large offsets from overflowing an integer. An offset of 48 at
    // time scale 24, asked for in units of 600, gives 48 * 600 / 24 = 1200; the cast below drops
    // any fraction.
    const double offset = static_cast<double>(settings.mLayerOffset) * scale / settings.mTimeScale;
    // This is 2^40, far outside the 32-bit range. Adding a 32-bit time to a clamped offset
    // therefore still saturates in Saturated, and the 64-bit sum cannot overflow.
    constexpr double kLimit = 1099511627776.0;
    return static_cast<int64_t>(std::clamp(offset, -kLimit, kLimit));
}

// Limits a 64-bit sum to what A_Time::value can hold: 2147483648 comes back as 2147483647 instead
// of wrapping to a negative time.
int32_t Saturated(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The handle given out is the effect's own address, which FindLayer later resolves through its
// effect branch. The gate is entered before the output pointer is tested, so a call refused for a
// null output has passed it too.
A_Err GetEffectLayer(PF_ProgPtr ref, AEGP_LayerH* layer)
{
    Effect* effect = EnterEffectCallback(ref, "AEGP_GetEffectLayer", nullptr);
    if (effect == nullptr || layer == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *layer = reinterpret_cast<AEGP_LayerH>(effect);
    return PF_Err_NONE;
}

// Creates nothing: repeated calls for one effect return the same handle, and DisposeEffect
// accordingly has nothing to free.
A_Err GetNewEffectForEffect(AEGP_PluginID, PF_ProgPtr ref, AEGP_EffectRefH* result)
{
    Effect* effect = EnterEffectCallback(ref, "AEGP_GetNewEffectForEffect", nullptr);
    if (effect == nullptr || result == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *result = reinterpret_cast<AEGP_EffectRefH>(effect);
    return PF_Err_NONE;
}

// Adds the layer's start offset and keeps the caller's scale. With an offset of 48/24, effect time
// 10/24 becomes 58/24. ConvertCompToLayerTime undoes this as long as neither result saturates.
A_Err ConvertEffectToCompTime(PF_ProgPtr ref, int32_t time, uint32_t scale, A_Time* compTime)
{
    Effect* effect = EnterEffectCallback(ref, "AEGP_ConvertEffectToCompTime", nullptr);
    // A zero scale is refused because a time built with it would name no moment.
    if (effect == nullptr || compTime == nullptr || scale == 0) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *compTime = {Saturated(int64_t{time} + OffsetIn(*effect, scale)), scale};
    return PF_Err_NONE;
}

// The time is ignored, so the scene's camera is the same at all times. Whatever Camera() yields is
// passed on with PF_Err_NONE, a null included.
A_Err GetEffectCamera(PF_ProgPtr ref, const A_Time*, AEGP_LayerH* camera)
{
    Effect* effect = EnterEffectCallback(ref, "AEGP_GetEffectCamera", nullptr);
    if (effect == nullptr || camera == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *camera = reinterpret_cast<AEGP_LayerH>(effect->GetHost().GetScene().Camera());
    return PF_Err_NONE;
}

A_Err GetCompNumLayers(AEGP_CompH comp, int32_t* count)
{
    // The cast alone proves nothing. The pointer is followed only after IsLive accepts it, and the
    // gate is given no host because the handle is still unverified at that point.
    auto* host = reinterpret_cast<Host*>(comp);
    ThreadGate::Enter("AEGP_GetCompNumLayers", nullptr);
    if (!Host::IsLive(host) || count == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *count = host->GetScene().Count() + host->EffectCount();
    return PF_Err_NONE;
}

// Negative indexes become a null layer without reaching CompLayerAt. On PF_Err_INVALID_INDEX the
// output has been set to null, so no stale handle remains in it.
A_Err GetCompLayerByIndex(AEGP_CompH comp, int32_t index, AEGP_LayerH* layer)
{
    auto* host = reinterpret_cast<Host*>(comp);
    ThreadGate::Enter("AEGP_GetCompLayerByIndex", nullptr);
    if (!Host::IsLive(host) || layer == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *layer = index < 0 ? nullptr : CompLayerAt(*host, index);
    return *layer == nullptr ? PF_Err_INVALID_INDEX : PF_Err_NONE;
}

A_Err GetLayerName(AEGP_PluginID, AEGP_LayerH layer, char name[AEGP_MAX_LAYER_NAME_SIZE])
{
    const LayerRef ref = FindLayer(layer, "AEGP_GetLayerName");
    if (!ref || name == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    const std::string& text = ref.mScene != nullptr ? ref.mScene->mName : ref.mEffect->Settings().mLayerName;
    // One byte is kept for the terminator, which memcpy does not write; a name that exactly fills
    // the buffer therefore loses its last byte.
    const std::size_t length = std::min<std::size_t>(text.size(), AEGP_MAX_LAYER_NAME_SIZE - 1);
    std::memcpy(name, text.data(), length);
    name[length] = '\0';
    return PF_Err_NONE;
}

A_Err GetLayerFlags(AEGP_LayerH layer, AEGP_LayerFlags* flags)
{
    const LayerRef ref = FindLayer(layer, "AEGP_GetLayerFlags");
    if (!ref || flags == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *flags = ref.mScene != nullptr ? ref.mScene->mFlags : ref.mEffect->Settings().mLayerFlags;
    return PF_Err_NONE;
}

// Returns the host's address, the same handle that GetCompNumLayers and GetCompLayerByIndex cast
// back and check.
A_Err GetLayerParentComp(AEGP_LayerH layer, AEGP_CompH* comp)
{
    const LayerRef ref = FindLayer(layer, "AEGP_GetLayerParentComp");
    if (!ref || comp == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *comp = reinterpret_cast<AEGP_CompH>(ref.mHost);
    return PF_Err_NONE;
}

// An effect's layer is reported as an AV layer; only scene layers carry a type of their own.
A_Err GetLayerObjectType(AEGP_LayerH layer, AEGP_ObjectType* type)
{
    const LayerRef ref = FindLayer(layer, "AEGP_GetLayerObjectType");
    if (!ref || type == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *type = ref.mScene != nullptr ? ref.mScene->mObjectType : AEGP_ObjectType_AV;
    return PF_Err_NONE;
}

A_Err GetLayerParent(AEGP_LayerH layer, AEGP_LayerH* parent)
{
    const LayerRef ref = FindLayer(layer, "AEGP_GetLayerParent");
    if (!ref || parent == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // mParent is a composition index, negative for no parent. It is resolved through CompLayerAt,
    // so with 2 scene layers a parent of 2 names the first effect's layer. Having no parent is a
    // success with a null handle.
    const int32_t index = ref.mScene != nullptr ? ref.mScene->mParent : -1;
    *parent = index < 0 ? nullptr : CompLayerAt(*ref.mHost, index);
    return PF_Err_NONE;
}

A_Err GetLayerToWorldXform(AEGP_LayerH layer, const A_Time* time, A_Matrix4* transform)
{
    const LayerRef ref = FindLayer(layer, "AEGP_GetLayerToWorldXform");
    if (!ref || transform == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Handled here because LayerToWorld needs a scene layer; the time plays no part for an
    // effect's layer.
    if (ref.mScene == nullptr) {
        *transform = IdentityMatrix();
        return PF_Err_NONE;
    }
    // The scene's own error code is passed on unchanged, and a null time is evaluated at zero
    // seconds.
    return ref.mHost->GetScene().LayerToWorld(*ref.mScene, Seconds(time), *transform);
}

// Durations, in-points, offsets and current times share one shape.
template <typename Pick>
A_Err LayerTime(AEGP_LayerH layer, const char* callback, A_Time* time, Pick pick)
{
    // The shared body of the time getters. pick chooses the setting and runs only for an effect's
    // layer, since a scene layer has no EffectSettings to read.
    const LayerRef ref = FindLayer(layer, callback);
    if (!ref || time == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Scene layers span the composition from its start.
    *time = ref.mScene != nullptr ? A_Time{0, 1} : EffectTime(*ref.mEffect, pick(ref.mEffect->Settings()));
    return PF_Err_NONE;
}

A_Err GetLayerDuration(AEGP_LayerH layer, AEGP_LTimeMode, A_Time* duration)
{
    // The time mode is ignored here and in the other getters that take one, so layer time and
    // composition time get the same answer.
    return LayerTime(layer, "AEGP_GetLayerDuration", duration,
                     [](const EffectSettings& s) { return s.mTotalTime; });
}

A_Err GetLayerInPoint(AEGP_LayerH layer, AEGP_LTimeMode, A_Time* inPoint)
{
    // Zero is still paired with the effect's time scale, for example {0, 24}, while a scene layer
    // answers {0, 1}.
    return LayerTime(layer, "AEGP_GetLayerInPoint", inPoint, [](const EffectSettings&) { return 0; });
}

A_Err GetLayerOffset(AEGP_LayerH layer, A_Time* offset)
{
    return LayerTime(layer, "AEGP_GetLayerOffset", offset,
                     [](const EffectSettings& s) { return s.mLayerOffset; });
}

A_Err GetLayerCurrentTime(AEGP_LayerH layer, AEGP_LTimeMode, A_Time* time)
{
    return LayerTime(layer, "AEGP_GetLayerCurrentTime", time,
                     [](const EffectSettings& s) { return s.mCurrentTime; });
}

// Takes the layer's start offset away from a composition time: with an offset of 48/24, 58/24
// becomes 10/24.
A_Err ConvertCompToLayerTime(AEGP_LayerH layer, const A_Time* compTime, A_Time* layerTime)
{
    const LayerRef ref = FindLayer(layer, "AEGP_ConvertCompToLayerTime");
    if (!ref || compTime == nullptr || layerTime == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *layerTime = *compTime;
    // A scene layer starts with the composition, so the plain copy above is already its answer.
    // Both pointers may name the same A_Time, because the value is read before it is overwritten.
    if (ref.mEffect != nullptr) {
        // Only the value changes, so the result keeps the caller's scale. A scale of zero makes
        // the offset zero and leaves the value as it was.
        layerTime->value = Saturated(int64_t{compTime->value} - OffsetIn(*ref.mEffect, compTime->scale));
    }
    return PF_Err_NONE;
}

// The number depends on the layer's place in the scene: a scene layer at index 2 answers 100002,
// and reordering the scene would change it.
A_Err GetLayerID(AEGP_LayerH layer, int32_t* id)
{
    const LayerRef ref = FindLayer(layer, "AEGP_GetLayerID");
    if (!ref || id == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Scene layers are numbered after any effect a test makes.
    *id = ref.mScene != nullptr ? 100000 + ref.mHost->GetScene().IndexOf(ref.mScene) : ref.mEffect->LayerId();
    return PF_Err_NONE;
}

// Camera and light types answer for their own kind of layer; other layers have none.
A_Err GetCameraType(AEGP_LayerH layer, AEGP_CameraType* type)
{
    const LayerRef ref = FindLayer(layer, "AEGP_GetCameraType");
    if (!ref || type == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // mScene is tested first because an effect's layer leaves it null.
    const bool camera = ref.mScene != nullptr && ref.mScene->mObjectType == AEGP_ObjectType_CAMERA;
    *type = camera ? ref.mScene->mCameraType : AEGP_CameraType_NONE;
    // The type is written even when mTypeError is returned, and that error applies to cameras
    // only; another kind of layer answers NONE with success.
    return camera ? ref.mScene->mTypeError : PF_Err_NONE;
}

A_Err GetLightType(AEGP_LayerH layer, AEGP_LightType* type)
{
    const LayerRef ref = FindLayer(layer, "AEGP_GetLightType");
    if (!ref || type == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // The same rule as GetCameraType: mTypeError can come back only from a light layer, and the
    // output is written before it does.
    const bool light = ref.mScene != nullptr && ref.mScene->mObjectType == AEGP_ObjectType_LIGHT;
    *type = light ? ref.mScene->mLightType : AEGP_LightType_NONE;
    return light ? ref.mScene->mTypeError : PF_Err_NONE;
}

// Only checks that the handle is a live effect. The handle is the effect itself and not a separate
// reference, so deleting it here would destroy the instance; disposing twice succeeds while the
// effect lives.
A_Err DisposeEffect(AEGP_EffectRefH effect)
{
    return EnterEffectCallback(effect, "AEGP_DisposeEffect", nullptr) == nullptr ? PF_Err_BAD_CALLBACK_PARAM
                                                                                 : PF_Err_NONE;
}

} // namespace

const AEGP_PFInterfaceSuite1* PFInterfaceSuite()
{
    // Functions are bound by position, so the list must follow the member order of the struct. The
    // static table keeps the returned pointer valid for later calls.
    static const AEGP_PFInterfaceSuite1 sSuite = {GetEffectLayer, GetNewEffectForEffect,
                                                  ConvertEffectToCompTime, GetEffectCamera};
    return &sSuite;
}

const AEGP_LayerSuite11* LayerSuite()
{
    // Also bound by position. GetLayerDuration, GetLayerInPoint and GetLayerCurrentTime have the
    // same signature, so swapping them would compile and silently answer the wrong question.
    static const AEGP_LayerSuite11 sSuite = {
        GetCompNumLayers,   GetCompLayerByIndex,    GetLayerName,     GetLayerFlags,
        GetLayerParentComp, GetLayerObjectType,     GetLayerParent,   GetLayerToWorldXform,
        GetLayerDuration,   GetLayerInPoint,        GetLayerOffset,   ConvertCompToLayerTime,
        GetLayerCurrentTime, GetLayerID};
    return &sSuite;
}

const AEGP_CameraSuite2* CameraSuite()
{
    static const AEGP_CameraSuite2 sSuite = {GetCameraType};
    return &sSuite;
}

const AEGP_LightSuite2* LightSuite()
{
    static const AEGP_LightSuite2 sSuite = {GetLightType};
    return &sSuite;
}

const AEGP_EffectSuite1* EffectSuite()
{
    static const AEGP_EffectSuite1 sSuite = {DisposeEffect};
    return &sSuite;
}

} // namespace testhost
