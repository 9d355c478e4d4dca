// The key-frame suite over an effect's streams: key frames inserted in time order with the
// index they land at, values converted per parameter kind, and the attributes the host
// refuses out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "HostFixture.h"
#include "testhost/KeyframeAttributes.h"
#include "testhost/Suites.h"

namespace testhost_test {
namespace {

// Edits key frames through the stream and key-frame suites, as a module does during a command, and
// reads the outcome back from the effect's ParamStore. A test declares its parameters, seeds keys
// directly in the store, and passes its suite calls to WithStream, which runs them inside one
// UPDATE_PARAMS_UI command. The stream and suites exist only for that run, so results leave
// through captured locals or are checked on the spot. Key indices count in time order from 0 and
// shift with insertions and deletions, whereas the store addresses keys by time.
PF_ParamDef Kind(const char* name, PF_ParamType type)
{
    PF_ParamDef def{};
    def.param_type = type;
    std::strncpy(def.name, name, sizeof def.name - 1);
    return def;
}

// Runs work with both suites and the stream of a host index during one command.
void WithStream(HostFixture& fixture, int index,
                std::function<void(const AEGP_StreamSuite4&, const AEGP_KeyframeSuite2&, AEGP_StreamRefH)> work)
{
    // The handler refers to index and work, which last only as long as this call, so the command
    // is sent before the function returns. Each further use scripts the command anew.
    fixture.mModule.On(PF_Cmd_UPDATE_PARAMS_UI, [&](Call& c) -> PF_Err {
        const void* table = nullptr;
        c.mIn->pica_basicP->AcquireSuite(kAEGPStreamSuite, kAEGPStreamSuiteVersion4, &table);
        // The typed pointer is taken now because the next acquisition reuses table.
        const auto* streams = static_cast<const AEGP_StreamSuite4*>(table);
        c.mIn->pica_basicP->AcquireSuite(kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion2, &table);
        const auto* keys = static_cast<const AEGP_KeyframeSuite2*>(table);
        AEGP_StreamRefH stream = nullptr;
        streams->AEGP_GetNewEffectStreamByIndex(1, reinterpret_cast<AEGP_EffectRefH>(c.mIn->effect_ref), index,
                                                &stream);
        // The stream is disposed of as soon as work returns, so work must not keep it.
        work(*streams, *keys, stream);
        // The stream goes back while its suite is still held, as the call is made through that
        // suite's table.
        streams->AEGP_DisposeStream(stream);
        c.mIn->pica_basicP->ReleaseSuite(kAEGPStreamSuite, kAEGPStreamSuiteVersion4);
        c.mIn->pica_basicP->ReleaseSuite(kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion2);
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).UpdateParamsUI();
}

TEST(KeyframeSuite, KeysAreInsertedInTimeOrderAndDeletedBackToAStaticValue)
{
    HostFixture fixture;
    fixture.Declare({FixedSlider("Gain", 0, 100, 1)});
    testhost::ParamStore& params = fixture.mEffect->Params();
    params.SetFixed(1, 10.0, 2400);
    params.SetFixed(1, 30.0, 7200);
    // The effect's own scale is used so that the times given to the suite are the store's ticks.
    const uint32_t scale = fixture.mEffect->Settings().mTimeScale;
    std::vector<AEGP_KeyframeIndex> landed;
    A_Time second{};
    A_Err beyond = 0, badScale = 0;
    WithStream(fixture, 1, [&](const AEGP_StreamSuite4&, const AEGP_KeyframeSuite2& keys, AEGP_StreamRefH stream) {
        // Half-way, before both, at an existing key (in seconds of another scale).
        for (A_Time time : {A_Time{4800, scale}, A_Time{0, scale}, A_Time{3, 1}}) {
            AEGP_KeyframeIndex index = -1;
            // With keys at 2400 and 7200, time 4800 lands at index 1. Time 0 then lands at 0 and
            // pushes the rest up. Three seconds are 7200 ticks, an existing key, so its index 3 is
            // returned and no key is added.
            keys.AEGP_InsertKeyframe(stream, AEGP_LTimeMode_LayerTime, &time, &index);
            landed.push_back(index);
        }
        keys.AEGP_GetKeyframeTime(stream, 2, AEGP_LTimeMode_LayerTime, &second);
        // A time with scale 0 names no moment and must be refused.
        A_Time none{0, 0};
        AEGP_KeyframeIndex index = 0;
        badScale = keys.AEGP_InsertKeyframe(stream, AEGP_LTimeMode_LayerTime, &none, &index);
        // Four keys exist by now, at indices 0 to 3, so 4 is the first index out of range.
        beyond = keys.AEGP_DeleteKeyframe(stream, 4);
    });
    EXPECT_EQ(landed, (std::vector<AEGP_KeyframeIndex>{1, 0, 3}));
    EXPECT_EQ(second.value, 4800);
    EXPECT_EQ(second.scale, scale);
    EXPECT_EQ(badScale, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(beyond, PF_Err_INVALID_INDEX);
    EXPECT_EQ(params.KeyTimes(1), (std::vector<int32_t>{0, 2400, 4800, 7200}));
    // New keys take the value the stream had there.
    EXPECT_EQ(params.ValueAt(1, 4800).u.fd.value, 20 << 16);
    // Time 0 was before the first key, where the stream had that key's value, 10.
    EXPECT_EQ(params.ValueAt(1, 0).u.fd.value, 10 << 16);

    WithStream(fixture, 1, [&](const AEGP_StreamSuite4&, const AEGP_KeyframeSuite2& keys, AEGP_StreamRefH stream) {
        // Deleting from the last index down keeps the remaining indices unchanged.
        for (AEGP_KeyframeIndex index = 3; index >= 0; --index) keys.AEGP_DeleteKeyframe(stream, index);
    });
    EXPECT_TRUE(params.KeyTimes(1).empty());
    // With no keys left the value is the same at any time: 10, that of the last key removed.
    EXPECT_EQ(params.ValueAt(1, 9999).u.fd.value, 10 << 16);
    EXPECT_EQ(fixture.mHost.Problems().Total(), 0u) << fixture.mHost.Problems().Describe();
}

TEST(KeyframeSuite, ValuesConvertPerKindAndStayInRange)
{
    HostFixture fixture;
    fixture.Declare({Popup("Mode", "a|b|c", 3, 1), Kind("Tint", PF_Param_COLOR), Kind("Centre", PF_Param_POINT)});
    testhost::ParamStore& params = fixture.mEffect->Params();
    params.SetPopup(1, 2, 0);
    params.SetColor(2, PF_Pixel{255, 0, 0, 0}, 0);
    params.SetPoint(3, 1.0, 2.0, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int index;
        AEGP_StreamVal value;
    };
    std::vector<Case> cases(3);
    cases[0] = {1, {}};
    // The popup has three choices, so 9.7 ends as 3.
    cases[0].value.one_d = 9.7;
    cases[1] = {2, {}};
    // The order is alpha, red, green, blue. 0.5 becomes 128, since 127.5 rounds up, the NaN
    // becomes 0 and 7.0 is limited to 255.
    cases[1].value.color = {1.0, 0.5, nan, 7.0};
    cases[2] = {3, {}};
    // 12.5 is 819200 in 16.16. The huge negative value is limited to the smallest 32-bit integer
    // instead of overflowing.
    cases[2].value.two_d = {12.5, -1e300};
    AEGP_StreamValue read{};
    for (const Case& c : cases) {
        WithStream(fixture, c.index,
                   [&](const AEGP_StreamSuite4& streams, const AEGP_KeyframeSuite2& keys, AEGP_StreamRefH stream) {
                       AEGP_StreamValue value{stream, c.value};
                       // Key 0 was seeded above for each parameter; this call changes an existing
                       // key and does not insert one.
                       EXPECT_EQ(keys.AEGP_SetKeyframeValue(stream, 0, &value), PF_Err_NONE);
                       EXPECT_EQ(keys.AEGP_GetNewKeyframeValue(1, stream, 0, &read), PF_Err_NONE);
                       EXPECT_EQ(streams.AEGP_DisposeStreamValue(&read), PF_Err_NONE);
                   });
    }
    EXPECT_EQ(params.ValueAt(1, 0).u.pd.value, 3);
    const PF_Pixel colour = params.ValueAt(2, 0).u.cd.value;
    EXPECT_EQ(colour.alpha, 255);
    EXPECT_EQ(colour.red, 128);
    EXPECT_EQ(colour.green, 0);
    EXPECT_EQ(colour.blue, 255);
    EXPECT_EQ(params.ValueAt(3, 0).u.td.x_value, 819200);
    EXPECT_EQ(params.ValueAt(3, 0).u.td.y_value, std::numeric_limits<int32_t>::min());
    // The struct outlives the loop and holds the last case, the point. Its coordinates are stored
    // in the struct itself, so they can be read after the disposal.
    EXPECT_EQ(read.val.two_d.x, 12.5);
}

TEST(KeyframeSuite, AttributesOutsideTheirRangesAreRefused)
{
    HostFixture fixture;
    fixture.Declare({FixedSlider("Gain", 0, 100, 1), Kind("Centre", PF_Param_POINT), LayerParam("Other")});
    fixture.mEffect->Params().SetFixed(1, 1.0, 0);
    fixture.mEffect->Params().SetPoint(2, 1.0, 1.0, 0);
    std::vector<A_Err> answers;
    WithStream(fixture, 1, [&](const AEGP_StreamSuite4&, const AEGP_KeyframeSuite2& keys, AEGP_StreamRefH stream) {
        const AEGP_KeyframeEase good{3.0, 0.5}, wide{0.0, 1.5};
        AEGP_StreamValue tangent{stream, {}};
        // Calls in a braced list run from left to right, so the answers stand in the order
        // written. Refused are an influence of 1.5, dimension 1 of a one-dimensional slider, flag
        // value 3, interpolation NONE, and spatial tangents on a parameter without a position.
        answers = {keys.AEGP_SetKeyframeTemporalEase(stream, 0, 0, &good, &good),
                   keys.AEGP_SetKeyframeTemporalEase(stream, 0, 0, &good, &wide),
                   keys.AEGP_SetKeyframeTemporalEase(stream, 0, 1, &good, &good),
                   keys.AEGP_SetKeyframeFlag(stream, 0, AEGP_KeyframeFlag_ROVING, 1),
                   keys.AEGP_SetKeyframeFlag(stream, 0, 3, 1),
                   keys.AEGP_SetKeyframeInterpolation(stream, 0, AEGP_KeyInterp_HOLD, AEGP_KeyInterp_BEZIER),
                   keys.AEGP_SetKeyframeInterpolation(stream, 0, AEGP_KeyInterp_NONE, AEGP_KeyInterp_BEZIER),
                   keys.AEGP_SetKeyframeSpatialTangents(stream, 0, &tangent, &tangent)};
    });
    WithStream(fixture, 3, [&](const AEGP_StreamSuite4& streams, const AEGP_KeyframeSuite2& keys,
                               AEGP_StreamRefH stream) {
        const A_Time time{0, 1};
        AEGP_KeyframeIndex index = 0;
        A_Boolean canVary = 1;
        streams.AEGP_CanVaryOverTime(stream, &canVary);
        // The flag is stored among the error codes, so the 0 near the end of the expected list
        // means that the layer parameter cannot vary, not that a call succeeded.
        answers.push_back(canVary);
        answers.push_back(keys.AEGP_InsertKeyframe(stream, AEGP_LTimeMode_LayerTime, &time, &index));
    });
    const A_Err ok = PF_Err_NONE, bad = PF_Err_BAD_CALLBACK_PARAM;
    EXPECT_EQ(answers, (std::vector<A_Err>{ok, bad, bad, ok, bad, ok, bad, bad, 0, bad}));
    const testhost::KeyframeAttributes kept = fixture.mEffect->Params().KeyAttributes(1, 0);
    EXPECT_EQ(kept.mInEase.influence, 0.5);
    // Only the accepted flag is set, so the refused call left nothing behind. In the same way the
    // interpolation below is HOLD and not NONE.
    EXPECT_EQ(kept.mFlags, AEGP_KeyframeFlag_ROVING);
    EXPECT_EQ(kept.mInInterp, AEGP_KeyInterp_HOLD);
    EXPECT_EQ(kept.mOutInterp, AEGP_KeyInterp_BEZIER);
    EXPECT_TRUE(fixture.mEffect->Params().KeyTimes(3).empty());
}

TEST(KeyframeSuite, AParameterThatCannotVaryTakesNoKeys)
{
    HostFixture fixture;
    PF_ParamDef fixed = FixedSlider("Fixed", 0, 100, 1);
    // The flag is added to those the helper set, not put in their place.
    fixed.flags |= PF_ParamFlag_CANNOT_TIME_VARY;
    PF_ParamDef steady = FixedSlider("Steady", 0, 100, 1);
    steady.flags |= PF_ParamFlag_CANNOT_INTERP; // may vary, only holds
    fixture.Declare({fixed, steady});
    std::vector<A_Err> answers;
    for (int index : {1, 2}) {
        WithStream(fixture, index, [&](const AEGP_StreamSuite4& streams, const AEGP_KeyframeSuite2& keys,
                                       AEGP_StreamRefH stream) {
            const A_Time time{1, 1};
            AEGP_KeyframeIndex key = 0;
            // 7 is neither answer, so an output the suite failed to write would show up.
            A_Boolean canVary = 7;
            answers.push_back(streams.AEGP_CanVaryOverTime(stream, &canVary));
            answers.push_back(canVary);
            answers.push_back(keys.AEGP_InsertKeyframe(stream, AEGP_LTimeMode_LayerTime, &time, &key));
        });
    }
    const A_Err ok = PF_Err_NONE, bad = PF_Err_BAD_CALLBACK_PARAM;
    // Three answers for each parameter: the query's result, whether it can vary, and the
    // insertion. Asking about a fixed parameter succeeds; only inserting a key is refused.
    EXPECT_EQ(answers, (std::vector<A_Err>{ok, 0, bad, ok, 1, ok}));
    EXPECT_EQ(fixture.mEffect->Params().KeyCount(1), 0);
    EXPECT_EQ(fixture.mEffect->Params().KeyCount(2), 1);
}

// What a loaded animated preset stores through the suite is how the host evaluates the keys.
TEST(KeyframeSuite, InterpolationAndEaseSetThroughTheSuiteShapeTheValues)
{
    HostFixture fixture;
    fixture.Declare({FixedSlider("Gain", 0, 100, 1)});
    testhost::ParamStore& params = fixture.mEffect->Params();
    params.SetFixed(1, 10.0, 0);
    params.SetFixed(1, 20.0, 2400);
    params.SetFixed(1, 40.0, 4800);
    WithStream(fixture, 1, [&](const AEGP_StreamSuite4&, const AEGP_KeyframeSuite2& keys, AEGP_StreamRefH stream) {
        const AEGP_KeyframeEase ease{0.0, 1.0 / 3};
        // The hold on key 0's outgoing side rules the whole first segment, although key 1 arrives
        // as LINEAR. The second segment is Bezier because key 1 leaves and key 2 arrives that way.
        EXPECT_EQ(keys.AEGP_SetKeyframeInterpolation(stream, 0, AEGP_KeyInterp_LINEAR, AEGP_KeyInterp_HOLD), 0);
        EXPECT_EQ(keys.AEGP_SetKeyframeInterpolation(stream, 1, AEGP_KeyInterp_LINEAR, AEGP_KeyInterp_BEZIER), 0);
        EXPECT_EQ(keys.AEGP_SetKeyframeInterpolation(stream, 2, AEGP_KeyInterp_BEZIER, AEGP_KeyInterp_LINEAR), 0);
        // Speed 0 with an influence of one third gives the easy-ease curve. Only the sides facing
        // the second segment matter here.
        EXPECT_EQ(keys.AEGP_SetKeyframeTemporalEase(stream, 1, 0, &ease, &ease), 0);
        EXPECT_EQ(keys.AEGP_SetKeyframeTemporalEase(stream, 2, 0, &ease, &ease), 0);
    });
    // Tick 2399 is the last before the next key; a linear segment would be almost at 20 by then.
    EXPECT_EQ(params.ValueAt(1, 2399).u.fd.value, 10 * PF_FIXED_ONE); // held
    // Easy ease on both sides: the middle is the mean, a quarter in is below the line.
    EXPECT_NEAR(testhost::FromFixed(params.ValueAt(1, 3600).u.fd.value), 30.0, 1.0 / 65536);
    // Tick 3000 is a quarter of the way from 20 to 40. The straight line gives 25, the eased curve
    // about 23.1.
    EXPECT_LT(testhost::FromFixed(params.ValueAt(1, 3000).u.fd.value), 25.0);
    // Deleting a key drops what the host kept with it.
    WithStream(fixture, 1, [&](const AEGP_StreamSuite4&, const AEGP_KeyframeSuite2& keys, AEGP_StreamRefH stream) {
        EXPECT_EQ(keys.AEGP_DeleteKeyframe(stream, 0), 0);
    });
    // The new key sits at the tick of the deleted one. Had the old attributes survived, it would
    // still hold; instead it starts as LINEAR.
    params.SetFixed(1, 10.0, 0);
    EXPECT_EQ(params.KeyAttributes(1, 0).mOutInterp, AEGP_KeyInterp_LINEAR);
}

} // namespace
} // namespace testhost_test
