// "AEGP Stream Suite" and "AEGP Keyframe Suite" over an effect's parameters: the effect
// streams by host index, whether they vary over time and how many key frames they have.
// Layer streams have values (the chosen layer's identifier). The other operations of the two
// suites are not offered yet (null entries).
#include <cstdint>
#include <mutex>
#include <set>

#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/Suites.h"
#include "testhost/ThreadGate.h"

namespace testhost {

namespace {

struct StreamRecord {
    Effect* mEffect;
    int mIndex;
};

std::mutex& StreamMutex()
{
    static std::mutex sMutex;
    return sMutex;
}

std::set<StreamRecord*>& Streams()
{
    static std::set<StreamRecord*> sStreams;
    return sStreams;
}

// The stream behind a handle, or null (reported) for one that was never handed out or was
// disposed of.
StreamRecord* FindStream(AEGP_StreamRefH handle, const char* callback)
{
    ThreadGate::Enter(callback, nullptr);
    auto* stream = reinterpret_cast<StreamRecord*>(handle);
    std::lock_guard<std::mutex> lock(StreamMutex());
    if (Streams().count(stream) == 0) {
        Host::ReportToAllLive(Problem::BadCallbackArgument,
                              std::string(callback) + " with a stream that is not live");
        return nullptr;
    }
    return stream;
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
    auto* record = new StreamRecord{effect, index};
    std::lock_guard<std::mutex> lock(StreamMutex());
    Streams().insert(record);
    *stream = reinterpret_cast<AEGP_StreamRefH>(record);
    return PF_Err_NONE;
}

A_Err DisposeStream(AEGP_StreamRefH handle)
{
    StreamRecord* stream = FindStream(handle, "AEGP_DisposeStream");
    if (stream == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    {
        std::lock_guard<std::mutex> lock(StreamMutex());
        Streams().erase(stream);
    }
    delete stream;
    return PF_Err_NONE;
}

A_Err IsStreamTimevarying(AEGP_StreamRefH handle, A_Boolean* varies)
{
    StreamRecord* stream = FindStream(handle, "AEGP_IsStreamTimevarying");
    if (stream == nullptr || varies == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *varies = stream->mEffect->Params().IsKeyed(stream->mIndex) ? 1 : 0;
    return PF_Err_NONE;
}

// A layer stream holds no data the way the host counts key frames: -1.
A_Err GetStreamNumKFs(AEGP_StreamRefH handle, int32_t* count)
{
    StreamRecord* stream = FindStream(handle, "AEGP_GetStreamNumKFs");
    if (stream == nullptr || count == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    const ParamStore& params = stream->mEffect->Params();
    *count = params.Declared(stream->mIndex).param_type == PF_Param_LAYER ? -1
                                                                           : params.KeyCount(stream->mIndex);
    return PF_Err_NONE;
}

// Only layer streams have values here: the chosen layer's identifier, 0 for none.
A_Err GetNewStreamValue(AEGP_PluginID, AEGP_StreamRefH handle, AEGP_LTimeMode, const A_Time* time,
                        A_Boolean, AEGP_StreamValue* value)
{
    StreamRecord* stream = FindStream(handle, "AEGP_GetNewStreamValue");
    if (stream == nullptr || value == nullptr || time == nullptr || time->scale == 0) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *value = {};
    const ParamStore& params = stream->mEffect->Params();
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

A_Err DisposeStreamValue(AEGP_StreamValue* value)
{
    if (value == nullptr || FindStream(value->streamH, "AEGP_DisposeStreamValue") == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *value = {};
    return PF_Err_NONE;
}

} // namespace

const AEGP_StreamSuite4* StreamSuite()
{
    static const AEGP_StreamSuite4 sSuite = [] {
        AEGP_StreamSuite4 suite{};
        suite.AEGP_GetEffectNumParamStreams = GetEffectNumParamStreams;
        suite.AEGP_GetNewEffectStreamByIndex = GetNewEffectStreamByIndex;
        suite.AEGP_DisposeStream = DisposeStream;
        suite.AEGP_IsStreamTimevarying = IsStreamTimevarying;
        suite.AEGP_GetNewStreamValue = GetNewStreamValue;
        suite.AEGP_DisposeStreamValue = DisposeStreamValue;
        return suite;
    }();
    return &sSuite;
}

const AEGP_KeyframeSuite2* KeyframeSuite()
{
    static const AEGP_KeyframeSuite2 sSuite = [] {
        AEGP_KeyframeSuite2 suite{};
        suite.AEGP_GetStreamNumKFs = GetStreamNumKFs;
        return suite;
    }();
    return &sSuite;
}

int64_t LiveStreams()
{
    std::lock_guard<std::mutex> lock(StreamMutex());
    return static_cast<int64_t>(Streams().size());
}

} // namespace testhost
