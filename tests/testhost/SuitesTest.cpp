// Suites by name and version: what is offered, what a withdrawal does to an acquisition,
// and the opt-in balance check.
#include <gtest/gtest.h>

#include <cstring>

#include "HostFixture.h"

namespace testhost_test {
namespace {

using testhost::Problem;

// The tests make suite calls from inside a command: a handler is installed for PF_Cmd_ABOUT,
// Dispatcher::About runs it, and the host's problems, log and suite counters are read afterwards.
// WithdrawalAfterAcquisitionStillTakesTheReleaseBack leaves the host out and drives a
// SuiteRegistry directly. The struct carries an error code and suite pointer out of the handler.
// Both start at values the checks don't expect, -1 and address 1, so a kSPNoError or a null
// pointer seen later must have been written by the call.
struct Acquired {
    SPErr mErr = -1;
    const void* mSuite = reinterpret_cast<const void*>(1);
};

// Leaves the release to the caller, who owes one with the same name and version after a success
// and none after a failure.
Acquired Acquire(Call& c, const char* name, int32_t version)
{
    Acquired result;
    result.mErr = c.mIn->pica_basicP->AcquireSuite(name, version, &result.mSuite);
    return result;
}

TEST(Suites, OfferedSuitesAnswerAndMissingOnesFailCleanly)
{
    HostFixture fixture;
    struct Probe {
        const char* mName;
        int32_t mVersion;
        bool mOffered;
    };
    // Lookup goes by the exact pair of name and version: the layer suite answers for 11 and for 5
    // but not for 12, and there is no fallback to a version that is offered.
    const Probe probes[] = {
        {kPFParamUtilsSuite, kPFParamUtilsSuiteVersion, true},
        {kPFAppSuite, kPFAppSuiteVersion6, true},
        {kAEGPUtilitySuite, kAEGPUtilitySuiteVersion5, true},
        {kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1, true},
        {kAEGPLayerSuite, kAEGPLayerSuiteVersion11, true},
        {kAEGPLayerSuite, kAEGPLayerSuiteVersion5, true},
        {kAEGPEffectSuite, kAEGPEffectSuiteVersion1, true},
        {kAEGPLayerSuite, 12, false},
        {kVDSAppSuite, kVDSAppSuiteVersion1, false},
        {kDLKeyframeSuite, kDLKeyframeSuiteVersion1, false},
        {kAEGPCameraSuite, kAEGPCameraSuiteVersion2, true},
        {kAEGPLightSuite, kAEGPLightSuiteVersion2, true},
        {kAEGPCameraSuite, 3, false},
        {kPFPathQuerySuite, kPFPathQuerySuiteVersion1, true},
        {kPFPathDataSuite, kPFPathDataSuiteVersion1, true},
        {kAEGPMaskSuite, kAEGPMaskSuiteVersion4, true},
        {kPFPathQuerySuite, 2, false},
    };
    // The table is captured by reference, so the handler may run only while this function's locals
    // are alive.
    fixture.mModule.On(PF_Cmd_ABOUT, [&probes](Call& c) -> PF_Err {
        for (const Probe& probe : probes) {
            const Acquired got = Acquire(c, probe.mName, probe.mVersion);
            if (probe.mOffered) {
                EXPECT_EQ(got.mErr, kSPNoError) << probe.mName << " " << probe.mVersion;
                EXPECT_NE(got.mSuite, nullptr) << probe.mName;
                c.mIn->pica_basicP->ReleaseSuite(probe.mName, probe.mVersion);
            } else {
                EXPECT_EQ(got.mErr, kSPSuiteNotFoundError) << probe.mName << " " << probe.mVersion;
                // The pointer went in as address 1, so null here proves that a failed acquisition
                // clears the caller's pointer instead of leaving it alone.
                EXPECT_EQ(got.mSuite, nullptr) << probe.mName;
            }
        }
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).About();
    // Five of the probes are refused, so a total of zero also says that asking for a suite that
    // isn't offered doesn't count as a problem.
    EXPECT_EQ(fixture.mHost.Problems().Total(), 0u) << fixture.mHost.Problems().Describe();
}

TEST(Suites, WithdrawnSuiteFailsWithTheMessageTheHostShows)
{
    HostFixture fixture;
    // Takes away version 11 alone; version 5 of the same suite has to keep answering.
    fixture.mHost.Suites().Withdraw(kAEGPLayerSuite, kAEGPLayerSuiteVersion11);
    Acquired withdrawn;
    Acquired otherVersion;
    PF_Err aefx = PF_Err_NONE;
    void* aefxSuite = reinterpret_cast<void*>(1);
    fixture.mModule.On(PF_Cmd_ABOUT, [&](Call& c) -> PF_Err {
        withdrawn = Acquire(c, kAEGPLayerSuite, kAEGPLayerSuiteVersion11);
        otherVersion = Acquire(c, kAEGPLayerSuite, kAEGPLayerSuiteVersion5);
        c.mIn->pica_basicP->ReleaseSuite(kAEGPLayerSuite, kAEGPLayerSuiteVersion5);
        // The null argument is the error text. Without one, the SDK helper puts its own default
        // sentence into the out data and raises the display flag, and that sentence is what the
        // log is checked for.
        aefx = AEFX_AcquireSuite(c.mIn, c.mOut, kAEGPLayerSuite, kAEGPLayerSuiteVersion11,
                                 nullptr, &aefxSuite);
        // Handing the helper's error back makes it the result of the command, which About() then
        // returns.
        return aefx;
    });
    testhost::Dispatcher dispatcher(*fixture.mEffect);
    EXPECT_EQ(dispatcher.About(), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(withdrawn.mErr, kSPSuiteNotFoundError);
    EXPECT_EQ(withdrawn.mSuite, nullptr);
    EXPECT_EQ(otherVersion.mErr, kSPNoError);
    EXPECT_EQ(aefxSuite, nullptr);
    EXPECT_TRUE(dispatcher.LastOut().out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE);
    ASSERT_EQ(fixture.mHost.Log().Messages().size(), 1u);
    EXPECT_EQ(fixture.mHost.Log().Messages()[0], "Not able to acquire AEFX Suite.");
    // The direct request for version 11 and the helper's request both failed; the successful one
    // for version 5 isn't counted.
    EXPECT_EQ(fixture.mHost.Suites().FailedAcquisitions(), 2);
}

TEST(Suites, WithdrawalAfterAcquisitionStillTakesTheReleaseBack)
{
    testhost::SuiteRegistry registry;
    // Just the address matters: the registry must hand back the pointer it was offered. Being
    // static, the object outlives the registry.
    static const int kTable = 0;
    registry.Offer("Some Suite", 3, &kTable);
    const void* suite = nullptr;
    ASSERT_EQ(registry.Acquire("Some Suite", 3, &suite), kSPNoError);
    EXPECT_EQ(suite, &kTable);
    // One acquisition is still open here. Withdrawing stops new ones but must not forget the open
    // one, or the release below would be refused.
    registry.WithdrawAll("Some Suite");
    EXPECT_EQ(registry.Acquire("Some Suite", 3, &suite), kSPSuiteNotFoundError);
    EXPECT_EQ(suite, nullptr);
    EXPECT_EQ(registry.Release("Some Suite", 3), kSPNoError);
    EXPECT_EQ(registry.Release("Some Suite", 3), kSPSuiteNotFoundError); // nothing left to release
    EXPECT_EQ(registry.Acquire(nullptr, 3, &suite), kSPBadParameterError);
    EXPECT_EQ(registry.Acquire("Some Suite", 3, nullptr), kSPBadParameterError);
    // Successes alone are counted: one of the four Acquire calls and one of the two Release calls.
    // The counts stay readable after the withdrawal.
    EXPECT_EQ(registry.Acquisitions("Some Suite", 3), 1);
    EXPECT_EQ(registry.Releases("Some Suite", 3), 1);
}

TEST(Suites, UnreleasedSuitesAreToleratedUnlessTheBalanceCheckIsOn)
{
    // A new fixture for both passes keeps the suite left open in the first from showing up in the
    // second.
    for (bool check : {false, true}) {
        HostFixture fixture;
        fixture.mHost.SetRequireBalancedSuites(check);
        fixture.mModule.On(PF_Cmd_ABOUT, [](Call& c) -> PF_Err {
            Acquire(c, kAEGPUtilitySuite, kAEGPUtilitySuiteVersion5); // never released
            return PF_Err_NONE;
        });
        testhost::Dispatcher(*fixture.mEffect).About();
        // The switch decides whether the open suite is reported, not whether it is counted: the
        // acquisition count is 1 either way.
        EXPECT_EQ(fixture.mHost.Problems().Count(Problem::UnbalancedSuite), check ? 1u : 0u);
        EXPECT_EQ(fixture.mHost.Suites().Acquisitions(kAEGPUtilitySuite, kAEGPUtilitySuiteVersion5), 1);
    }
}

TEST(Suites, LayerSuitesDescribeTheEffectsLayer)
{
    HostFixture fixture;
    fixture.mEffect->Settings().mLayerFlags = AEGP_LayerFlag_ADJUSTMENT_LAYER;
    AEGP_LayerFlags flags = 0;
    int32_t layers = 0;
    // Starts non-null, so the null expected at the end shows that having no camera is answered
    // with a null handle and no error.
    AEGP_LayerH camera = reinterpret_cast<AEGP_LayerH>(1);
    fixture.mModule.On(PF_Cmd_ABOUT, [&](Call& c) -> PF_Err {
        const void* pfInterface = nullptr;
        const void* layerSuite = nullptr;
        // The literal versions here and below must match the struct types in the casts that
        // follow. The tables arrive as untyped pointers, so a mismatch would compile and call
        // through the wrong layout.
        c.mIn->pica_basicP->AcquireSuite(kAEGPPFInterfaceSuite, 1, &pfInterface);
        c.mIn->pica_basicP->AcquireSuite(kAEGPLayerSuite, 11, &layerSuite);
        auto* pf = static_cast<const AEGP_PFInterfaceSuite1*>(pfInterface);
        auto* ls = static_cast<const AEGP_LayerSuite11*>(layerSuite);
        AEGP_LayerH layer = nullptr;
        AEGP_CompH comp = nullptr;
        // The handles form a chain: the effect reference gives the layer, the layer gives its
        // flags and its comp, and the comp gives the layer count.
        EXPECT_EQ(pf->AEGP_GetEffectLayer(c.mIn->effect_ref, &layer), PF_Err_NONE);
        EXPECT_EQ(ls->AEGP_GetLayerFlags(layer, &flags), PF_Err_NONE);
        EXPECT_EQ(ls->AEGP_GetLayerParentComp(layer, &comp), PF_Err_NONE);
        EXPECT_EQ(ls->AEGP_GetCompNumLayers(comp, &layers), PF_Err_NONE);
        A_Time now{};
        EXPECT_EQ(pf->AEGP_GetEffectCamera(c.mIn->effect_ref, &now, &camera), PF_Err_NONE);
        // A layer handle the host never gave out is refused, not followed.
        int bogus = 0;
        EXPECT_EQ(ls->AEGP_GetLayerFlags(reinterpret_cast<AEGP_LayerH>(&bogus), &flags),
                  PF_Err_BAD_CALLBACK_PARAM);
        c.mIn->pica_basicP->ReleaseSuite(kAEGPPFInterfaceSuite, 1);
        c.mIn->pica_basicP->ReleaseSuite(kAEGPLayerSuite, 11);
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).About();
    // The refused call was given the same variable, so this would also fail if a refusal overwrote
    // it with something else.
    EXPECT_EQ(flags, AEGP_LayerFlag_ADJUSTMENT_LAYER);
    EXPECT_EQ(layers, 1);
    EXPECT_EQ(camera, nullptr);
    // The bogus handle accounts for the one problem; the five calls with genuine handles add none.
    EXPECT_EQ(fixture.mHost.Problems().Count(Problem::UnknownEffectRef), 1u);
}

TEST(Suites, ParamUtilsTrackUiChangesAndValueState)
{
    HostFixture fixture;
    fixture.Declare({FixedSlider("Size", 0, 10, 5)});
    PF_State state{};
    // Both flags start at the opposite of the expected answer, so a call that wrote nothing would
    // fail the test.
    PF_Boolean changedBefore = 1;
    PF_Boolean changedAfter = 0;
    fixture.mModule.On(PF_Cmd_ABOUT, [&](Call& c) -> PF_Err {
        const void* table = nullptr;
        c.mIn->pica_basicP->AcquireSuite(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion, &table);
        auto* utils = static_cast<const PF_ParamUtilsSuite1*>(table);
        // The state is kept outside the handler because the second command compares against this
        // same snapshot.
        utils->PF_GetCurrentState(c.mIn->effect_ref, &state);
        utils->PF_HasParamChanged(c.mIn->effect_ref, &state, PF_ParamIndex_CHECK_ALL, &changedBefore);
        // Index 0 is the effect's input layer, so the declared slider is 1. The edit is made on a
        // copy and reaches the host through PF_UpdateParamUI.
        PF_ParamDef copy = *c.mParams[1];
        copy.ui_flags |= PF_PUI_DISABLED;
        // The name is a fixed-size array in the SDK struct, so a replacement text has to fit it
        // with its terminator.
        std::strcpy(copy.name, "Size (off)");
        utils->PF_UpdateParamUI(c.mIn->effect_ref, 1, &copy);
        c.mIn->pica_basicP->ReleaseSuite(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion);
        return PF_Err_NONE;
    });
    testhost::Dispatcher dispatcher(*fixture.mEffect);
    dispatcher.About();
    EXPECT_EQ(changedBefore, 0);
    EXPECT_TRUE(fixture.mEffect->Params().Declared(1).ui_flags & PF_PUI_DISABLED);
    EXPECT_STREQ(fixture.mEffect->Params().Declared(1).name, "Size (off)");
    EXPECT_EQ(fixture.mHost.Log().UiUpdates(), std::vector<PF_ParamIndex>{1});

    fixture.mEffect->Params().SetFixed(1, 7.0);
    // This handler doesn't take the state again: a fresh snapshot would already hold 7 and compare
    // as unchanged.
    fixture.mModule.On(PF_Cmd_ABOUT, [&](Call& c) -> PF_Err {
        const void* table = nullptr;
        c.mIn->pica_basicP->AcquireSuite(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion, &table);
        static_cast<const PF_ParamUtilsSuite1*>(table)->PF_HasParamChanged(
            c.mIn->effect_ref, &state, PF_ParamIndex_CHECK_ALL, &changedAfter);
        c.mIn->pica_basicP->ReleaseSuite(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion);
        return PF_Err_NONE;
    });
    dispatcher.About();
    EXPECT_EQ(changedAfter, 1);
}

} // namespace
} // namespace testhost_test
