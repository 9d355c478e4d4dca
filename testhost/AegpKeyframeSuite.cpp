// "AEGP Keyframe Suite" over an effect's parameter streams: counting, reading, inserting and
// deleting key frames with their values, interpolation, temporal ease, spatial tangents and
// flags, all kept by the effect's ParamStore.
// Times are layer times; this host has no composition offset, so both modes agree.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "testhost/Effect.h"
#include "testhost/KeyframeAttributes.h"
#include "testhost/StreamRecords.h"
#include "testhost/StreamValues.h"
#include "testhost/Suites.h"

namespace testhost {

namespace {

// Answers an index without a key; unusable handles and arguments get PF_Err_BAD_CALLBACK_PARAM
// instead, so a caller can tell the two apart.
constexpr A_Err kBadIndex = PF_Err_INVALID_INDEX;

// The effect time of a host time value, or false for a zero scale or a time beyond 32 bits.
bool ToEffectTime(const Effect& effect, const A_Time& time, int32_t& result)
{
    if (time.scale == 0) {
        return false;
    }
    // Rescales to the effect's units in double, so the product cannot overflow an integer. Halves
    // round away from zero: with an mTimeScale of 30, a time of 1/4 is 7.5 units and becomes 8.
    const double units = std::round(double(time.value) * effect.Settings().mTimeScale / double(time.scale));
    // The range is tested before the cast, because converting a double that does not fit into
    // int32_t is undefined.
    if (!(units >= std::numeric_limits<int32_t>::min() && units <= std::numeric_limits<int32_t>::max())) {
        return false;
    }
    result = static_cast<int32_t>(units);
    return true;
}

// The time of key number index, or false when the stream has no such key.
bool KeyTime(const StreamRecord& stream, AEGP_KeyframeIndex index, int32_t& time)
{
    // The suite names keys by position, but ParamStore is addressed by time, so each call
    // translates the index through the current key list. An index is therefore good only until
    // keys are added or removed.
    const std::vector<int32_t> times = stream.mEffect->Params().KeyTimes(stream.mIndex);
    if (index < 0 || static_cast<size_t>(index) >= times.size()) {
        return false;
    }
    time = times[static_cast<size_t>(index)];
    return true;
}

// Goes by the declared parameter type; the spatial tangent callbacks refuse every other type.
bool IsPoint(const StreamRecord& stream)
{
    return stream.mEffect->Params().Declared(stream.mIndex).param_type == PF_Param_POINT;
}

// The live stream of a handle and the time of its key number index: PF_Err_NONE, or the
// error the callback answers.
A_Err FindKey(AEGP_StreamRefH handle, AEGP_KeyframeIndex index, const char* callback, StreamRecord*& stream,
              int32_t& time)
{
    // On kBadIndex the stream is already set but time is untouched, so callers must check the
    // error before using time.
    stream = FindStream(handle, callback);
    if (stream == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return KeyTime(*stream, index, time) ? PF_Err_NONE : kBadIndex;
}

// Runs change on the attributes of key number index.
template <typename Change>
A_Err ChangeAttributes(AEGP_StreamRefH handle, AEGP_KeyframeIndex index, const char* callback, Change change)
{
    StreamRecord* stream = nullptr;
    int32_t time = 0;
    A_Err err = FindKey(handle, index, callback, stream, time);
    if (err != PF_Err_NONE) {
        return err;
    }
    ParamStore& params = stream->mEffect->Params();
    // Change works on a copy that is stored only when it succeeds, so a refused edit leaves the
    // key as it was. Starting from the current attributes also keeps those the edit does not
    // touch.
    KeyframeAttributes attributes = params.KeyAttributes(stream->mIndex, time);
    err = change(attributes);
    if (err == PF_Err_NONE) {
        params.SetKeyAttributes(stream->mIndex, time, attributes);
    }
    return err;
}

// Runs read on the attributes of key number index.
template <typename Read>
A_Err ReadAttributes(AEGP_StreamRefH handle, AEGP_KeyframeIndex index, const char* callback, Read read)
{
    StreamRecord* stream = nullptr;
    int32_t time = 0;
    const A_Err err = FindKey(handle, index, callback, stream, time);
    // The attributes are passed straight into read and may not outlive it, so each reader copies
    // out what it needs. Whatever error read returns becomes the callback's answer.
    return err != PF_Err_NONE ? err : read(*stream, stream->mEffect->Params().KeyAttributes(stream->mIndex, time));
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

// Gives the key's time in the effect's own units, unreduced. It therefore survives a trip through
// ToEffectTime: a key at 45 with a scale of 30 comes back as 45/30, and 45 * 30 / 30 is 45 again.
// The time mode is ignored.
A_Err GetKeyframeTime(AEGP_StreamRefH handle, AEGP_KeyframeIndex index, AEGP_LTimeMode, A_Time* time)
{
    StreamRecord* stream = nullptr;
    int32_t units = 0;
    if (time == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (const A_Err err = FindKey(handle, index, "AEGP_GetKeyframeTime", stream, units)) {
        return err;
    }
    *time = A_Time{units, stream->mEffect->Settings().mTimeScale};
    return PF_Err_NONE;
}

// A key at a time that has one already is that key; a new key takes the value the stream
// has at that time and the default attributes.
A_Err InsertKeyframe(AEGP_StreamRefH handle, AEGP_LTimeMode, const A_Time* time, AEGP_KeyframeIndex* index)
{
    StreamRecord* stream = FindStream(handle, "AEGP_InsertKeyframe");
    int32_t units = 0;
    // The order matters: stream and time are tested for null before ToEffectTime dereferences
    // them.
    if (stream == nullptr || time == nullptr || index == nullptr || !ToEffectTime(*stream->mEffect, *time, units)) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    ParamStore& params = stream->mEffect->Params();
    // Starts as "no", so if the query below writes nothing the insertion is refused. Asking the
    // stream suite keeps both suites agreed on which streams may have keys.
    A_Boolean canVary = 0;
    StreamSuite()->AEGP_CanVaryOverTime(handle, &canVary);
    if (canVary == 0) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    std::vector<int32_t> times = params.KeyTimes(stream->mIndex);
    bool exists = false;
    // Keys are compared in whole effect units, so different host times can meet at one key. With
    // an mTimeScale of 30, both 1/4 and 8/30 become 8, and the second insertion finds the first
    // one's key.
    for (int32_t t : times) {
        exists = exists || t == units;
    }
    if (!exists) {
        // The value is evaluated before the record is stored, so it is what the stream had at that
        // time without the new key.
        params.SetRecord(stream->mIndex, params.ValueAt(stream->mIndex, units), units);
        // Read again because the list taken earlier does not contain the new key.
        times = params.KeyTimes(stream->mIndex);
    }
    // The index reported is the key's position in the current list, found by time for a new and an
    // existing key alike.
    for (size_t i = 0; i < times.size(); ++i) {
        if (times[i] == units) {
            *index = static_cast<AEGP_KeyframeIndex>(i);
        }
    }
    return PF_Err_NONE;
}

A_Err DeleteKeyframe(AEGP_StreamRefH handle, AEGP_KeyframeIndex index)
{
    StreamRecord* stream = nullptr;
    int32_t time = 0;
    if (const A_Err err = FindKey(handle, index, "AEGP_DeleteKeyframe", stream, time)) {
        return err;
    }
    // Removal goes by time. Indexes the caller obtained earlier may name other keys afterwards, so
    // a loop that deletes several must allow for the shift.
    stream->mEffect->Params().RemoveKey(stream->mIndex, time);
    return PF_Err_NONE;
}

// Evaluates the stream at the key's own time. A value that ToStreamVal cannot convert is answered
// as a bad parameter, and streamH is filled in only on success.
A_Err GetNewKeyframeValue(AEGP_PluginID, AEGP_StreamRefH handle, AEGP_KeyframeIndex index, AEGP_StreamValue* value)
{
    StreamRecord* stream = nullptr;
    int32_t time = 0;
    if (value == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (const A_Err err = FindKey(handle, index, "AEGP_GetNewKeyframeValue", stream, time)) {
        return err;
    }
    if (!ToStreamVal(stream->mEffect->Params().ValueAt(stream->mIndex, time), value->val)) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    value->streamH = handle;
    return PF_Err_NONE;
}

A_Err SetKeyframeValue(AEGP_StreamRefH handle, AEGP_KeyframeIndex index, const AEGP_StreamValue* value)
{
    StreamRecord* stream = nullptr;
    int32_t time = 0;
    if (value == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (const A_Err err = FindKey(handle, index, "AEGP_SetKeyframeValue", stream, time)) {
        return err;
    }
    ParamStore& params = stream->mEffect->Params();
    // Starts from the full record at the key's time, so whatever FromStreamVal leaves alone
    // carries over into the stored one.
    PF_ParamDef record = params.ValueAt(stream->mIndex, time);
    // Conversion is checked before SetRecord, so a value of an unsuitable kind changes nothing in
    // the store.
    if (!FromStreamVal(value->val, record)) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    params.SetRecord(stream->mIndex, record, time);
    return PF_Err_NONE;
}

// Answers 1 for every live stream, points included. The ease callbacks rely on this by accepting
// only dimension 0.
A_Err GetStreamTemporalDimensionality(AEGP_StreamRefH handle, int16_t* dimensions)
{
    StreamRecord* stream = FindStream(handle, "AEGP_GetStreamTemporalDimensionality");
    if (stream == nullptr || dimensions == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *dimensions = 1;
    return PF_Err_NONE;
}

A_Err GetKeyframeTemporalEase(AEGP_StreamRefH handle, AEGP_KeyframeIndex index, int32_t dimension,
                              AEGP_KeyframeEase* inEase, AEGP_KeyframeEase* outEase)
{
    // Arguments are checked before the key is looked up, so a wrong dimension together with a
    // wrong index answers PF_Err_BAD_CALLBACK_PARAM, not kBadIndex.
    if (dimension != 0 || inEase == nullptr || outEase == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return ReadAttributes(handle, index, "AEGP_GetKeyframeTemporalEase",
                          [&](const StreamRecord&, const KeyframeAttributes& attributes) {
                              *inEase = attributes.mInEase;
                              *outEase = attributes.mOutEase;
                              return PF_Err_NONE;
                          });
}

A_Err SetKeyframeTemporalEase(AEGP_StreamRefH handle, AEGP_KeyframeIndex index, int32_t dimension,
                              const AEGP_KeyframeEase* inEase, const AEGP_KeyframeEase* outEase)
{
    if (dimension != 0 || inEase == nullptr || outEase == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // The host refuses influences outside 0...1.
    for (const AEGP_KeyframeEase* ease : {inEase, outEase}) {
        // The influence test is written as a negated range so that NaN, for which every comparison
        // is false, is refused too: 0.0 and 1.0 pass, 1.01 and NaN do not. Speed may have either
        // sign but must be finite. Both eases are checked before either is stored.
        if (!(ease->influence >= 0.0 && ease->influence <= 1.0) || !std::isfinite(ease->speed)) {
            return PF_Err_BAD_CALLBACK_PARAM;
        }
    }
    return ChangeAttributes(handle, index, "AEGP_SetKeyframeTemporalEase", [&](KeyframeAttributes& attributes) {
        attributes.mInEase = *inEase;
        attributes.mOutEase = *outEase;
        return PF_Err_NONE;
    });
}

A_Err GetNewKeyframeSpatialTangents(AEGP_PluginID, AEGP_StreamRefH handle, AEGP_KeyframeIndex index,
                                    AEGP_StreamValue* inTangent, AEGP_StreamValue* outTangent)
{
    if (inTangent == nullptr || outTangent == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return ReadAttributes(handle, index, "AEGP_GetNewKeyframeSpatialTangents",
                          [&](const StreamRecord& stream, const KeyframeAttributes& attributes) {
                              // The type is tested here because the stream is known only once the
                              // key is found. On a stream that is not a point, a bad index
                              // therefore answers kBadIndex, and only a valid one reaches this
                              // refusal.
                              if (!IsPoint(stream)) {
                                  return PF_Err_BAD_CALLBACK_PARAM;
                              }
                              // Both results carry the caller's own handle, and their tangents are
                              // copies, so changing them does not alter the key.
                              inTangent->streamH = outTangent->streamH = handle;
                              inTangent->val.two_d = attributes.mInTangent;
                              outTangent->val.two_d = attributes.mOutTangent;
                              return PF_Err_NONE;
                          });
}

A_Err SetKeyframeSpatialTangents(AEGP_StreamRefH handle, AEGP_KeyframeIndex index, const AEGP_StreamValue* inTangent,
                                 const AEGP_StreamValue* outTangent)
{
    if (inTangent == nullptr || outTangent == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // ChangeAttributes does not pass the stream to its callable, so the point test needs a lookup
    // of its own first. Unlike in the getter, the type is thus judged before the index: a bad
    // index on another kind of stream answers PF_Err_BAD_CALLBACK_PARAM.
    StreamRecord* stream = FindStream(handle, "AEGP_SetKeyframeSpatialTangents");
    if (stream == nullptr || !IsPoint(*stream)) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return ChangeAttributes(handle, index, "AEGP_SetKeyframeSpatialTangents", [&](KeyframeAttributes& attributes) {
        attributes.mInTangent = inTangent->val.two_d;
        attributes.mOutTangent = outTangent->val.two_d;
        return PF_Err_NONE;
    });
}

// Returns the whole mask at once, whereas SetKeyframeFlag changes one bit of it per call.
A_Err GetKeyframeFlags(AEGP_StreamRefH handle, AEGP_KeyframeIndex index, AEGP_KeyframeFlags* flags)
{
    if (flags == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return ReadAttributes(handle, index, "AEGP_GetKeyframeFlags",
                          [&](const StreamRecord&, const KeyframeAttributes& attributes) {
                              *flags = attributes.mFlags;
                              return PF_Err_NONE;
                          });
}

// Since flag & (flag - 1) clears the lowest set bit, it is zero only for a single bit: 4 & 3 is 0
// and passes, 6 & 5 is 4 and is refused. Zero has no bit to set and is excluded separately.
A_Err SetKeyframeFlag(AEGP_StreamRefH handle, AEGP_KeyframeIndex index, AEGP_KeyframeFlags flag, A_Boolean value)
{
    // One flag at a time, as the host takes them.
    if (flag == 0 || (flag & (flag - 1)) != 0 || flag > AEGP_KeyframeFlag_ROVING) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return ChangeAttributes(handle, index, "AEGP_SetKeyframeFlag", [&](KeyframeAttributes& attributes) {
        // Any nonzero value sets the bit and zero clears it, with the other bits kept: clearing 4
        // in a mask of 5 leaves 1. Repeating a call changes nothing further.
        attributes.mFlags = value != 0 ? (attributes.mFlags | flag) : (attributes.mFlags & ~flag);
        return PF_Err_NONE;
    });
}

// Either result pointer may be null when the caller wants one side only, unlike the ease and
// tangent getters, which need both. With both null the call still reports whether the key exists.
A_Err GetKeyframeInterpolation(AEGP_StreamRefH handle, AEGP_KeyframeIndex index,
                               AEGP_KeyframeInterpolationType* inInterp, AEGP_KeyframeInterpolationType* outInterp)
{
    return ReadAttributes(handle, index, "AEGP_GetKeyframeInterpolation",
                          [&](const StreamRecord&, const KeyframeAttributes& attributes) {
                              if (inInterp != nullptr) {
                                  *inInterp = attributes.mInInterp;
                              }
                              if (outInterp != nullptr) {
                                  *outInterp = attributes.mOutInterp;
                              }
                              return PF_Err_NONE;
                          });
}

// Lists the accepted types one by one, so any other value is refused, even one that lies
// numerically between them.
bool ValidInterpolation(AEGP_KeyframeInterpolationType type)
{
    return type == AEGP_KeyInterp_LINEAR || type == AEGP_KeyInterp_BEZIER || type == AEGP_KeyInterp_HOLD;
}

A_Err SetKeyframeInterpolation(AEGP_StreamRefH handle, AEGP_KeyframeIndex index,
                               AEGP_KeyframeInterpolationType inInterp, AEGP_KeyframeInterpolationType outInterp)
{
    // Both sides are checked before anything is looked up or stored, so one bad type cannot leave
    // a key with only its other side changed.
    if (!ValidInterpolation(inInterp) || !ValidInterpolation(outInterp)) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return ChangeAttributes(handle, index, "AEGP_SetKeyframeInterpolation", [&](KeyframeAttributes& attributes) {
        attributes.mInInterp = inInterp;
        attributes.mOutInterp = outInterp;
        return PF_Err_NONE;
    });
}

} // namespace

const AEGP_KeyframeSuite2* KeyframeSuite()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // pointer. C++ makes the initialisation of a local static happen once even when threads race
    // to it.
    static const AEGP_KeyframeSuite2 sSuite = [] {
        // The braces clear the table first, so an entry that gets no assignment is a null pointer
        // and not an indeterminate one.
        AEGP_KeyframeSuite2 suite{};
        suite.AEGP_GetStreamNumKFs = GetStreamNumKFs;
        suite.AEGP_GetKeyframeTime = GetKeyframeTime;
        suite.AEGP_InsertKeyframe = InsertKeyframe;
        suite.AEGP_DeleteKeyframe = DeleteKeyframe;
        suite.AEGP_GetNewKeyframeValue = GetNewKeyframeValue;
        suite.AEGP_SetKeyframeValue = SetKeyframeValue;
        suite.AEGP_GetStreamTemporalDimensionality = GetStreamTemporalDimensionality;
        suite.AEGP_GetKeyframeTemporalEase = GetKeyframeTemporalEase;
        suite.AEGP_SetKeyframeTemporalEase = SetKeyframeTemporalEase;
        suite.AEGP_GetNewKeyframeSpatialTangents = GetNewKeyframeSpatialTangents;
        suite.AEGP_SetKeyframeSpatialTangents = SetKeyframeSpatialTangents;
        suite.AEGP_GetKeyframeFlags = GetKeyframeFlags;
        suite.AEGP_SetKeyframeFlag = SetKeyframeFlag;
        suite.AEGP_GetKeyframeInterpolation = GetKeyframeInterpolation;
        suite.AEGP_SetKeyframeInterpolation = SetKeyframeInterpolation;
        return suite;
    }();
    return &sSuite;
}

} // namespace testhost
