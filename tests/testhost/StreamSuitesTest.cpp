// The stream and key-frame suites over an effect's parameters: streams by host index, key
// frame counts (-1 for layers), time variation, and disposal checked.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "testhost/Suites.h"

namespace testhost_test {
namespace {

// The start value 9 differs from every expected count and flag, and the error fields start at 0
// where errors are expected, so a call that writes nothing is noticed.
struct StreamAnswers {
    int32_t mStreams = 0;
    int32_t mKeys[3] = {9, 9, 9};
    A_Boolean mVaries[3] = {9, 9, 9};
    A_Err mBeyond = 0;
    A_Err mDisposedTwice = 0;
};

TEST(StreamSuites, StreamsCountKeyFramesAndTellWhetherTheyVary)
{
    HostFixture fixture;
    // The input layer takes stream 0, so these become streams 1 and 2, and the effect reports
    // three streams for two declared parameters.
    fixture.Declare({FixedSlider("Static", 0, 10, 1), FixedSlider("Keyed", 0, 10, 1)});
    // Two values at different times make two key frames, so parameter 2 varies. Parameter 1 keeps
    // its default and has none.
    fixture.mEffect->Params().SetFixed(2, 1.0, 0);
    fixture.mEffect->Params().SetFixed(2, 5.0, 100);
    StreamAnswers answers;
    fixture.mModule.On(PF_Cmd_UPDATE_PARAMS_UI, [&answers](Call& c) -> PF_Err {
        const void* table = nullptr;
        c.mIn->pica_basicP->AcquireSuite(kAEGPStreamSuite, kAEGPStreamSuiteVersion4, &table);
        const auto* streams = static_cast<const AEGP_StreamSuite4*>(table);
        // The same variable receives the second table, which works because the first pointer has
        // already been copied into streams.
        c.mIn->pica_basicP->AcquireSuite(kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion2, &table);
        const auto* keys = static_cast<const AEGP_KeyframeSuite2*>(table);
        // The host accepts the effect reference from the input record as the effect handle of
        // these suites, so no separate lookup is needed.
        auto effect = reinterpret_cast<AEGP_EffectRefH>(c.mIn->effect_ref);
        streams->AEGP_GetEffectNumParamStreams(effect, &answers.mStreams);
        for (int i = 0; i < 3; ++i) {
            AEGP_StreamRefH stream = nullptr;
            streams->AEGP_GetNewEffectStreamByIndex(1, effect, i, &stream);
            keys->AEGP_GetStreamNumKFs(stream, &answers.mKeys[i]);
            streams->AEGP_IsStreamTimevarying(stream, &answers.mVaries[i]);
            streams->AEGP_DisposeStream(stream);
            // The second disposal is tried on the last stream only. The host reports each such
            // call, and one report is what the test expects.
            if (i == 2) {
                answers.mDisposedTwice = streams->AEGP_DisposeStream(stream);
            }
        }
        AEGP_StreamRefH none = nullptr;
        // The valid indexes are 0 to 2, so 3 is the first one past the end. No stream is handed
        // out, and none is disposed of.
        answers.mBeyond = streams->AEGP_GetNewEffectStreamByIndex(1, effect, 3, &none);
        c.mIn->pica_basicP->ReleaseSuite(kAEGPStreamSuite, kAEGPStreamSuiteVersion4);
        c.mIn->pica_basicP->ReleaseSuite(kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion2);
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).UpdateParamsUI();
    EXPECT_EQ(answers.mStreams, 3);
    // A layer has no key-frame track at all and answers -1, which differs from the 0 of a slider
    // that could have keys but has none.
    EXPECT_EQ(answers.mKeys[0], -1); // the input layer
    EXPECT_EQ(answers.mKeys[1], 0);
    EXPECT_EQ(answers.mKeys[2], 2);
    EXPECT_EQ(answers.mVaries[1], 0);
    EXPECT_EQ(answers.mVaries[2], 1);
    EXPECT_EQ(answers.mBeyond, PF_Err_INVALID_INDEX);
    EXPECT_EQ(answers.mDisposedTwice, PF_Err_BAD_CALLBACK_PARAM);
    // Every stream obtained in the loop was given back, and the repeated disposal must not have
    // upset the count.
    EXPECT_EQ(testhost::LiveStreams(), 0);
    // The second disposal is the one problem the host saw.
    EXPECT_EQ(fixture.mHost.Problems().Total(), 1u) << fixture.mHost.Problems().Describe();
}

} // namespace
} // namespace testhost_test
