// The masks of an effect's layer through the path and mask suites: a closed mask's last
// vertex repeats its first, shapes show by time, and what a module leaves behind or hands
// back wrongly (a path or mask reference never returned, a path checked in twice or under
// another identifier) is reported.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "testhost/LayerMasks.h"
#include "testhost/Suites.h"

namespace testhost_test {
namespace {

using testhost::Problem;

// Runs scripted modules that use the mask and path suites during ABOUT, then compares their
// answers and the host's problem reports. Acquire fetches a suite table by name and version from
// the call's basic suite, and the handlers call through that table. The first test follows one
// mask through reading, wrong checkins and a change of shape. The second leaves a path and a mask
// reference out across two commands, so the reports of each command can be told apart from the
// live counts, which carry over.
template <typename T>
const T* Acquire(Call& c, const char* name, int32_t version)
{
    const void* table = nullptr;
    c.mIn->pica_basicP->AcquireSuite(name, version, &table);
    return static_cast<const T*>(table);
}

// Every field starts at a value the test does not expect, such as 9 for mOpen or a non-null
// mUnknownPath, so an answer the host never wrote cannot pass for a right one.
struct PathAnswers {
    int32_t mCount = -1;
    PF_PathID mId = 0;
    PF_Boolean mOpen = 9;
    int32_t mSegments = -1;
    PF_PathVertex mLast{};
    A_Err mPastLast = 0;
    PF_PathVertex mLater{};
    A_Err mUnknown = -1;
    PF_PathOutlinePtr mUnknownPath = reinterpret_cast<PF_PathOutlinePtr>(1);
    A_Err mOtherId = 0;
    A_Err mTwice = 0;
};

TEST(MaskSuites, PathsOfTheLayerByTime)
{
    HostFixture fixture;
    testhost::HostMask& mask =
        fixture.mEffect->Masks().Add(12, testhost::PolygonShape({{1, 2}, {3, 4}, {5, 6}}));
    // From 2 s on the mask shows a different, open shape of two vertices; before that the triangle
    // holds.
    mask.SetShape(testhost::PolygonShape({{7, 8}, {9, 10}}, true), 2.0);
    PathAnswers got;
    fixture.mModule.On(PF_Cmd_ABOUT, [&got](Call& c) -> PF_Err {
        const auto* query = Acquire<PF_PathQuerySuite1>(c, kPFPathQuerySuite, kPFPathQuerySuiteVersion1);
        const auto* data = Acquire<PF_PathDataSuite1>(c, kPFPathDataSuite, kPFPathDataSuiteVersion1);
        PF_ProgPtr ref = c.mIn->effect_ref;
        query->num_paths(ref, &got.mCount);
        query->path_info(ref, 0, &got.mId);
        PF_PathOutlinePtr path = nullptr;
        // Time is given as value, step and scale, so this asks for 0 / 30 s, the first shape.
        query->checkout_path(ref, got.mId, 0, 1, 30, &path);
        data->path_is_open(ref, path, &got.mOpen);
        data->path_num_segments(ref, path, &got.mSegments);
        // A closed triangle has 3 segments and vertices 0 to 3, where index 3 is the first vertex
        // (1, 2) again. Index 4 on the next call is the first one out of range.
        data->path_vertex_info(ref, path, got.mSegments, &got.mLast);
        got.mPastLast = data->path_vertex_info(ref, path, got.mSegments + 1, &got.mLater);
        // The refused checkin leaves the path out, so the proper one that follows still has
        // something to return, and only the third attempt is one too many.
        got.mOtherId = query->checkin_path(ref, 99, 0, path);
        query->checkin_path(ref, got.mId, 0, path);
        got.mTwice = query->checkin_path(ref, got.mId, 0, path);

        // 60 / 30 is 2 s, exactly where the second shape starts. Its vertex 1 is (9, 10), which
        // replaces what mLater held.
        query->checkout_path(ref, got.mId, 60, 1, 30, &path);
        data->path_vertex_info(ref, path, 1, &got.mLater);
        query->checkin_path(ref, got.mId, 0, path);
        // An identifier with no mask is not an error: the call succeeds and sets the path to null,
        // so a module has to test the pointer as well as the result.
        got.mUnknown = query->checkout_path(ref, 0, 0, 1, 30, &got.mUnknownPath);
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).About();
    EXPECT_EQ(got.mCount, 1);
    EXPECT_EQ(got.mId, 12u);
    EXPECT_EQ(got.mOpen, 0);
    EXPECT_EQ(got.mSegments, 3);
    EXPECT_EQ(got.mLast.x, 1.0);
    EXPECT_EQ(got.mLast.y, 2.0);
    EXPECT_EQ(got.mPastLast, PF_Err_INVALID_INDEX);
    EXPECT_EQ(got.mLater.x, 9.0);
    EXPECT_EQ(got.mUnknown, PF_Err_NONE);
    EXPECT_EQ(got.mUnknownPath, nullptr);
    EXPECT_EQ(got.mOtherId, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(got.mTwice, PF_Err_BAD_CALLBACK_PARAM);
    // Three calls were refused (the index past the end and two checkins), but only one report of
    // each of these two kinds is expected.
    EXPECT_EQ(fixture.mHost.Problems().Count(Problem::BadCheckin), 1u);
    EXPECT_EQ(fixture.mHost.Problems().Count(Problem::BadCallbackArgument), 1u);
    EXPECT_EQ(fixture.mHost.Problems().Count(Problem::UnbalancedCheckout), 0u);
    EXPECT_EQ(testhost::LivePathCheckouts(), 0);
}

TEST(MaskSuites, PathsAndMasksLeftBehindAreReported)
{
    HostFixture fixture;
    fixture.mEffect->Masks().Add(3, testhost::PolygonShape({{0, 0}, {1, 0}, {1, 1}})).SetExpansion(2.5);
    // These live outside the handler because the second command hands back what the first one
    // took.
    double expansion = 0.0;
    PF_PathOutlinePtr path = nullptr;
    AEGP_MaskRefH mask = nullptr;
    fixture.mModule.On(PF_Cmd_ABOUT, [&](Call& c) -> PF_Err {
        const auto* query = Acquire<PF_PathQuerySuite1>(c, kPFPathQuerySuite, kPFPathQuerySuiteVersion1);
        const auto* masks = Acquire<AEGP_MaskSuite4>(c, kAEGPMaskSuite, kAEGPMaskSuiteVersion4);
        const auto* streams = Acquire<AEGP_StreamSuite4>(c, kAEGPStreamSuite, kAEGPStreamSuiteVersion4);
        const auto* pf = Acquire<AEGP_PFInterfaceSuite1>(c, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
        query->checkout_path(c.mIn->effect_ref, 3, 0, 1, 30, &path);
        AEGP_LayerH layer = nullptr;
        pf->AEGP_GetEffectLayer(c.mIn->effect_ref, &layer);
        masks->AEGP_GetLayerMaskByIndex(layer, 0, &mask);
        AEGP_StreamRefH stream = nullptr;
        // The value and the stream are both disposed before the handler ends, so that only the
        // path and the mask are left behind.
        streams->AEGP_GetNewMaskStream(0, mask, AEGP_MaskStream_EXPANSION, &stream);
        const A_Time time{0, 30};
        AEGP_StreamValue value{};
        streams->AEGP_GetNewStreamValue(0, stream, AEGP_LTimeMode_LayerTime, &time, 0, &value);
        expansion = value.val.one_d;
        streams->AEGP_DisposeStreamValue(&value);
        streams->AEGP_DisposeStream(stream);
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).About();
    EXPECT_EQ(expansion, 2.5);
    // One report covers the whole command, even though both a path and a mask reference are still
    // out.
    EXPECT_EQ(fixture.mHost.Problems().Count(Problem::UnbalancedCheckout), 1u)
        << fixture.mHost.Problems().Describe();
    // The live counts come from free functions, not from the fixture, so references left out here
    // would also show in later tests of the same process.
    EXPECT_EQ(testhost::LivePathCheckouts(), 1);
    EXPECT_EQ(testhost::LiveMaskRefs(), 1);

    // Handed back in a later command, they balance there and are gone.
    fixture.mHost.Problems().Clear();
    fixture.mModule.On(PF_Cmd_ABOUT, [&](Call& c) -> PF_Err {
        const auto* query = Acquire<PF_PathQuerySuite1>(c, kPFPathQuerySuite, kPFPathQuerySuiteVersion1);
        const auto* masks = Acquire<AEGP_MaskSuite4>(c, kAEGPMaskSuite, kAEGPMaskSuiteVersion4);
        query->checkin_path(c.mIn->effect_ref, 3, 0, path);
        masks->AEGP_DisposeMask(mask);
        // The first dispose ended the reference, so the second is refused, and the live count ends
        // at 0 rather than below it.
        EXPECT_EQ(masks->AEGP_DisposeMask(mask), PF_Err_BAD_CALLBACK_PARAM);
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).About();
    EXPECT_EQ(fixture.mHost.Problems().Count(Problem::UnbalancedCheckout), 1u);  // two checkins, no checkout
    EXPECT_EQ(fixture.mHost.Problems().Count(Problem::BadCallbackArgument), 1u);
    EXPECT_EQ(testhost::LivePathCheckouts(), 0);
    EXPECT_EQ(testhost::LiveMaskRefs(), 0);
}

} // namespace
} // namespace testhost_test
