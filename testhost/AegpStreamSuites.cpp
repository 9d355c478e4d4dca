// "AEGP Stream Suite" over an effect's parameters and the scene's layers: the effect streams by
// host index, whether they can vary and do vary over time, layer parameters' values, the
// streams of scene layers (Scene.h) with their values at a time, and the disposal of values.
// The key frames of a stream are the "AEGP Keyframe Suite" (AegpKeyframeSuite.cpp).
#include <cstdint>
#include <mutex>
#include <set>

#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/Scene.h"
#include "testhost/StreamRecords.h"
#include "testhost/Suites.h"
#include "testhost/ThreadGate.h"

namespace testhost {

namespace {

// Guards the set of live streams, not the contents of the records. A function-local static is
// built on first use, so no other static initialiser can reach it too early.
std::mutex& StreamMutex()
{
    static std::mutex sMutex;
    return sMutex;
}

// Membership by address is the test for a live handle. Callers must hold StreamMutex while they
// use the returned set.
std::set<StreamRecord*>& Streams()
{
    static std::set<StreamRecord*> sStreams;
    return sStreams;
}

// Takes a record made with new and makes it live. From here on DisposeStream is what removes and
// deletes it.
AEGP_StreamRefH HandOut(StreamRecord* record)
{
    std::lock_guard<std::mutex> lock(StreamMutex());
    Streams().insert(record);
    return reinterpret_cast<AEGP_StreamRefH>(record);
}

A_Err GetEffectNumParamStreams(AEGP_EffectRefH effectH, int32_t* count)
{
    Effect* effect = EnterEffectCallback(effectH, "AEGP_GetEffectNumParamStreams", nullptr);
    if (effect == nullptr || count == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *count = effect->Params().Count();
    return PF_Err_NONE;
}

// Each success makes a separate record, so two handles for the same index differ and each needs
// its own AEGP_DisposeStream. An invalid index leaves the output null.
A_Err GetNewEffectStreamByIndex(AEGP_PluginID, AEGP_EffectRefH effectH, PF_ParamIndex index,
                                AEGP_StreamRefH* stream)
{
    Effect* effect = EnterEffectCallback(effectH, "AEGP_GetNewEffectStreamByIndex", nullptr);
    if (effect == nullptr || stream == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *stream = nullptr;
    if (!effect->Params().Valid(index)) {
        return PF_Err_INVALID_INDEX;
    }
    *stream = HandOut(new StreamRecord{effect, index});
    return PF_Err_NONE;
}

// The middle test relies on the enumerators from ZOOM to SHADOW_DIFFUSION being consecutive; the
// others lie outside that range and are named one by one.
bool IsLayerStream(AEGP_LayerStream which)
{
    return which == AEGP_LayerStream_ANCHORPOINT || which == AEGP_LayerStream_POSITION ||
           (which >= AEGP_LayerStream_ZOOM && which <= AEGP_LayerStream_SHADOW_DIFFUSION) ||
           which == AEGP_LayerStream_CASTS_SHADOWS;
}

// Scene layers have every layer stream; effects' layers none here.
A_Err GetNewLayerStream(AEGP_PluginID, AEGP_LayerH layer, AEGP_LayerStream which, AEGP_StreamRefH* stream)
{
    SceneLayer* scene = SceneLayer::Find(layer);
    ThreadGate::Enter("AEGP_GetNewLayerStream", scene != nullptr ? &scene->GetHost() : nullptr);
    // An effect's layer is a live handle too, so it passes this test and is turned down below with
    // PF_Err_INVALID_INDEX, without a report.
    if (stream == nullptr || (scene == nullptr && Host::FindEffect(layer) == nullptr)) {
        Host::ReportToAllLive(Problem::BadCallbackArgument, "AEGP_GetNewLayerStream with a layer that is not live");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *stream = nullptr;
    if (scene == nullptr || !IsLayerStream(which)) {
        return PF_Err_INVALID_INDEX;
    }
    // Only the layer and the stream kind are filled in. FindStream recognises a layer stream by
    // its null mEffect.
    StreamRecord record;
    record.mLayer = scene;
    record.mWhich = which;
    *stream = HandOut(new StreamRecord(record));
    return PF_Err_NONE;
}

A_Err DisposeStream(AEGP_StreamRefH handle)
{
    // FindAnyStream locks and unlocks StreamMutex itself. The mutex is not recursive, so the lock
    // below may be taken only after this call has returned.
    StreamRecord* stream = FindAnyStream(handle, "AEGP_DisposeStream");
    if (stream == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    {
        std::lock_guard<std::mutex> lock(StreamMutex());
        Streams().erase(stream);
    }
    // Deleted only after leaving the set, so the set never holds a freed address. Disposing the
    // same handle again is then reported and refused, unless a new stream has taken that address.
    delete stream;
    return PF_Err_NONE;
}

// A scene layer's stream at the time (composition time: scene layers start with it); of the
// effect streams only layer parameters have values here: the chosen layer's identifier, 0 for
// none.
A_Err GetNewStreamValue(AEGP_PluginID, AEGP_StreamRefH handle, AEGP_LTimeMode, const A_Time* time,
                        A_Boolean, AEGP_StreamValue* value)
{
    // A zero scale is refused because the time is divided by it for layer streams.
    StreamRecord* stream = FindAnyStream(handle, "AEGP_GetNewStreamValue");
    if (stream == nullptr || value == nullptr || time == nullptr || time->scale == 0) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *value = {};
    if (stream->mLayer != nullptr) {
        const SceneLayer& layer = *stream->mLayer;
        // An error set for this kind of stream takes the place of its value. The output has been
        // zeroed by then, so its streamH is null on failure.
        auto error = layer.mStreamErrors.find(stream->mWhich);
        if (error != layer.mStreamErrors.end() && error->second != PF_Err_NONE) {
            return error->second;
        }
        // The value remembers its stream, because DisposeStreamValue looks that handle up again.
        value->streamH = handle;
        // The time is turned into seconds first: 12 at a scale of 24 asks for the value at 0.5.
        value->val = layer.StreamAt(stream->mWhich, static_cast<double>(time->value) / time->scale);
        return PF_Err_NONE;
    }
    const ParamStore& params = stream->mEffect->Params();
    // Reached only for effect streams, so the index refers to mEffect's parameters. The type is
    // checked before the layer is asked for, and other types leave a zeroed value behind.
    if (params.Declared(stream->mIndex).param_type != PF_Param_LAYER) {
        return PF_Err_NOT_IMPLEMENTED;
    }
    auto layer = params.Layer(stream->mIndex);
    if (layer && layer->mStreamError != PF_Err_NONE) {
        return layer->mStreamError;
    }
    value->streamH = handle;
    value->val.layer_id = layer ? layer->mLayerId : 0;
    return PF_Err_NONE;
}

// The values hold no host memory; a value of a stream that is gone is still refused.
A_Err DisposeStreamValue(AEGP_StreamValue* value)
{
    if (value == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // A value must be disposed before its stream: once the stream has left the set, this lookup
    // fails and is reported.
    if (FindAnyStream(value->streamH, "AEGP_DisposeStreamValue") == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Clearing the handle makes a second disposal of the same value fail, as null is never in the
    // set.
    value->streamH = nullptr;
    return PF_Err_NONE;
}

// Layers and paths cannot be key-framed by this host, nor a parameter declared
// CANNOT_TIME_VARY.
A_Err CanVaryOverTime(AEGP_StreamRefH handle, A_Boolean* canVary)
{
    // FindStream and not FindAnyStream, because the lines below follow mEffect, which is null for
    // a layer stream.
    StreamRecord* stream = FindStream(handle, "AEGP_CanVaryOverTime");
    if (stream == nullptr || canVary == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    const PF_ParamDef declared = stream->mEffect->Params().Declared(stream->mIndex);
    *canVary = 0;
    // The flag outranks the type: a slider declared CANNOT_TIME_VARY answers 0 although its type
    // is listed below.
    if ((declared.flags & PF_ParamFlag_CANNOT_TIME_VARY) != 0) {
        return PF_Err_NONE;
    }
    switch (declared.param_type) {
    case PF_Param_FIX_SLIDER:
    case PF_Param_ANGLE:
    case PF_Param_FLOAT_SLIDER:
    case PF_Param_CHECKBOX:
    case PF_Param_POPUP:
    case PF_Param_COLOR:
    case PF_Param_POINT:
    case PF_Param_ARBITRARY_DATA:
        *canVary = 1;
        break;
    default:
        break;
    }
    return PF_Err_NONE;
}

// Answers whether the parameter is keyed now, while CanVaryOverTime answers whether its
// declaration allows it. Layer streams are refused by FindStream.
A_Err IsStreamTimevarying(AEGP_StreamRefH handle, A_Boolean* varies)
{
    StreamRecord* stream = FindStream(handle, "AEGP_IsStreamTimevarying");
    if (stream == nullptr || varies == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *varies = stream->mEffect->Params().IsKeyed(stream->mIndex) ? 1 : 0;
    return PF_Err_NONE;
}

} // namespace

// Looks a handle up without following it: the pointer is only compared with the set until it is
// known to be live. It accepts effect and layer streams alike, so callers must check which kind
// they got.
StreamRecord* FindAnyStream(AEGP_StreamRefH handle, const char* callback)
{
    ThreadGate::Enter(callback, nullptr);
    auto* stream = reinterpret_cast<StreamRecord*>(handle);
    std::lock_guard<std::mutex> lock(StreamMutex());
    if (Streams().count(stream) == 0) {
        // The report is made while StreamMutex is held, so nothing it reaches may take that mutex
        // again.
        Host::ReportToAllLive(Problem::BadCallbackArgument,
                              std::string(callback) + " with a stream that is not live");
        return nullptr;
    }
    return stream;
}

// Narrows FindAnyStream to effect streams, so a non-null result has a non-null mEffect. A live
// layer stream gets a report of its own, which tells it apart from a dead handle.
StreamRecord* FindStream(AEGP_StreamRefH handle, const char* callback)
{
    StreamRecord* stream = FindAnyStream(handle, callback);
    if (stream != nullptr && stream->mEffect == nullptr) {
        Host::ReportToAllLive(Problem::BadCallbackArgument, std::string(callback) + " with a layer stream");
        return nullptr;
    }
    return stream;
}

const AEGP_StreamSuite4* StreamSuite()
{
    // Members are assigned by name over a zeroed struct, so their order does not matter and a
    // member not assigned here stays null.
    static const AEGP_StreamSuite4 sSuite = [] {
        AEGP_StreamSuite4 suite{};
        suite.AEGP_GetNewLayerStream = GetNewLayerStream;
        suite.AEGP_GetEffectNumParamStreams = GetEffectNumParamStreams;
        suite.AEGP_GetNewEffectStreamByIndex = GetNewEffectStreamByIndex;
        suite.AEGP_DisposeStream = DisposeStream;
        suite.AEGP_GetNewStreamValue = GetNewStreamValue;
        suite.AEGP_DisposeStreamValue = DisposeStreamValue;
        suite.AEGP_CanVaryOverTime = CanVaryOverTime;
        suite.AEGP_IsStreamTimevarying = IsStreamTimevarying;
        return suite;
    }();
    return &sSuite;
}

// Counts streams handed out and not yet disposed, for effects and scene layers of all hosts
// together. A difference between two readings shows streams left undisposed in between.
int64_t LiveStreams()
{
    std::lock_guard<std::mutex> lock(StreamMutex());
    return static_cast<int64_t>(Streams().size());
}

} // namespace testhost
