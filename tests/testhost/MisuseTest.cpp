// Every kind of misuse a module can commit against the host is reported, and none of them
// crashes the host.
#include <gtest/gtest.h>

#include <thread>

#include "HostFixture.h"
#include "testhost/ParamStore.h"

namespace testhost_test {
namespace {

using testhost::Problem;

// Drives a table of misuses through one parameterised test, in which each handler breaks a single
// rule and names the report it must cause. The test sends the case's command, checks for leaks and
// then demands that no other kind of problem was reported. A handler therefore has to tidy up
// everything except the misuse it is there for. Two plain tests cover the other side: balanced use
// gives no report, and a refused checkout is not counted as one.
struct MisuseCase {
    const char* mName;
    PF_Cmd mCmd; // ABOUT, or RENDER for a legacy render
    Handler mHandler;
    Problem mExpected;
};

// Makes a 32-byte handle and leaves its disposal to the callback; one that does nothing leaks it,
// which is just what the LeakedHandle case needs.
PF_Err WithHandle(Call& c, const std::function<void(PF_UtilCallbacks&, PF_Handle)>& use)
{
    PF_Handle h = c.mIn->utils->host_new_handle(32);
    use(*c.mIn->utils, h);
    return PF_Err_NONE;
}

// Names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
const MisuseCase kCases[] = {
    {"DoubleDispose", PF_Cmd_ABOUT,
     [](Call& c) {
         return WithHandle(c, [](PF_UtilCallbacks& u, PF_Handle h) {
             u.host_dispose_handle(h);
             u.host_dispose_handle(h);
         });
     },
     Problem::DoubleDispose},
    {"LockAfterDispose", PF_Cmd_ABOUT,
     [](Call& c) {
         return WithHandle(c, [](PF_UtilCallbacks& u, PF_Handle h) {
             u.host_dispose_handle(h);
             // A disposed handle is treated as unknown here, unlike in a second dispose, which has
             // a kind of its own.
             EXPECT_EQ(u.host_lock_handle(h), nullptr);
         });
     },
     Problem::UnknownHandle},
    {"ForeignHandle", PF_Cmd_ABOUT,
     [](Call& c) -> PF_Err {
         // The address of a local pointer has the shape of a handle but did not come from the
         // host; its size is answered as 0.
         char* data = nullptr;
         EXPECT_EQ(c.mIn->utils->host_get_handle_size(&data), 0u);
         return PF_Err_NONE;
     },
     Problem::UnknownHandle},
    {"LockWithoutUnlock", PF_Cmd_ABOUT,
     [](Call& c) {
         return WithHandle(c, [](PF_UtilCallbacks& u, PF_Handle h) {
             u.host_lock_handle(h);
             // The handle is disposed while locked. Leaving it alive instead would add a leak
             // report and fail the case.
             u.host_dispose_handle(h);
         });
     },
     Problem::UnbalancedLock},
    {"UnlockWithoutLock", PF_Cmd_ABOUT,
     [](Call& c) {
         return WithHandle(c, [](PF_UtilCallbacks& u, PF_Handle h) {
             u.host_unlock_handle(h);
             u.host_dispose_handle(h);
         });
     },
     Problem::UnbalancedLock},
    {"LeakedHandle", PF_Cmd_ABOUT,
     [](Call& c) { return WithHandle(c, [](PF_UtilCallbacks&, PF_Handle) {}); },
     Problem::HandleLeak},
    {"CheckoutWithoutCheckin", PF_Cmd_ABOUT,
     [](Call& c) -> PF_Err {
         // Parameter 1 is the checkbox the test declares; def is dropped without a checkin.
         PF_ParamDef def{};
         return c.mIn->inter.checkout_param(c.mIn->effect_ref, 1, 0, 1, 1, &def);
     },
     Problem::UnbalancedCheckout},
    {"CheckinOfAForeignLayer", PF_Cmd_ABOUT,
     [](Call& c) -> PF_Err {
         PF_Pixel pixel{};
         PF_ParamDef def{};
         def.param_type = PF_Param_LAYER;
         // The layer data points at a local pixel, so it matches no world the host has checked
         // out.
         def.u.ld.data = &pixel;
         EXPECT_NE(c.mIn->inter.checkin_param(c.mIn->effect_ref, &def), PF_Err_NONE);
         return PF_Err_NONE;
     },
     Problem::BadCheckin},
    {"CallbackFromWorker", PF_Cmd_ABOUT,
     [](Call& c) -> PF_Err {
         // The worker is joined before the handler returns, because it uses the call by reference
         // and the command must still be running.
         std::thread worker([&c] { c.mIn->inter.abort(c.mIn->effect_ref); });
         worker.join();
         return PF_Err_NONE;
     },
     Problem::WorkerThreadCallback},
    {"HandleFromWorker", PF_Cmd_ABOUT,
     [](Call& c) -> PF_Err {
         PF_UtilCallbacks* utils = c.mIn->utils;
         // The worker both makes and disposes the handle, so the wrong thread is the only thing to
         // report.
         std::thread worker([utils] { utils->host_dispose_handle(utils->host_new_handle(4)); });
         worker.join();
         return PF_Err_NONE;
     },
     Problem::WorkerThreadCallback},
    {"UnknownEffectRef", PF_Cmd_ABOUT,
     [](Call& c) -> PF_Err {
         int notAnEffect = 0;
         EXPECT_EQ(c.mIn->inter.abort(reinterpret_cast<PF_ProgPtr>(&notAnEffect)),
                   PF_Err_BAD_CALLBACK_PARAM);
         return PF_Err_NONE;
     },
     Problem::UnknownEffectRef},
    {"AddParamOutsideParamsSetup", PF_Cmd_ABOUT,
     [](Call& c) -> PF_Err {
         PF_ParamDef def = Checkbox("Late", false);
         EXPECT_NE(c.mIn->inter.add_param(c.mIn->effect_ref, -1, &def), PF_Err_NONE);
         return PF_Err_NONE;
     },
     Problem::BadParamDeclaration},
    {"WriteBelowTheOutput", PF_Cmd_RENDER,
     [](Call& c) -> PF_Err {
         PF_LayerDef& out = *c.mOutput;
         // One row past the last: a module that trusts width instead of rowbytes*height.
         static_cast<char*>(out.data)[int64_t(out.rowbytes) * out.height] = 1;
         return PF_Err_NONE;
     },
     Problem::GuardOverrun},
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const MisuseCase& misuse, std::ostream* out)
{
    *out << misuse.mName;
}

class Misuse : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(Misuse, IsReportedAndTheHostCarriesOn)
{
    const MisuseCase& misuse = GetParam();
    HostFixture fixture;
    fixture.Declare({Checkbox("Check", true)});
    fixture.mModule.On(misuse.mCmd, misuse.mHandler);
    testhost::Dispatcher dispatcher(*fixture.mEffect);
    if (misuse.mCmd == PF_Cmd_RENDER) {
        // The world is gone at the end of this block, before the leaks are checked and the
        // problems counted.
        testhost::OwnedWorld output;
        dispatcher.RenderLegacy(0, &output);
    } else {
        dispatcher.Send(misuse.mCmd);
    }
    // A leaked handle breaks no single call, so leaks are looked for after the command.
    fixture.mHost.CheckLeaks();
    const testhost::ProblemLog& problems = fixture.mHost.Problems();
    // At least one rather than exactly one, as a misuse may take several wrong calls;
    // HandleFromWorker makes two. The next check then rules out every other kind.
    EXPECT_GE(problems.Count(misuse.mExpected), 1u) << problems.Describe();
    EXPECT_EQ(problems.Count(misuse.mExpected), problems.Total()) << problems.Describe();
}

INSTANTIATE_TEST_SUITE_P(AllKinds, Misuse, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MisuseCase>& info) {
                             return std::string(info.param.mName);
                         });

// Plain tests run in the suite Misuse and the table's cases in AllKinds/Misuse, so both can share
// the name.
TEST(Misuse, BalancedCommandsLeaveNoReport)
{
    HostFixture fixture;
    fixture.Declare({Checkbox("Check", true)});
    fixture.mModule.On(PF_Cmd_ABOUT, [](Call& c) -> PF_Err {
        PF_Handle h = c.mIn->utils->host_new_handle(8);
        c.mIn->utils->host_lock_handle(h);
        // Locks are counted: two locks need two unlocks before the dispose.
        c.mIn->utils->host_lock_handle(h);
        c.mIn->utils->host_unlock_handle(h);
        c.mIn->utils->host_unlock_handle(h);
        c.mIn->utils->host_dispose_handle(h);
        PF_ParamDef def{};
        c.mIn->inter.checkout_param(c.mIn->effect_ref, 1, 0, 1, 1, &def);
        c.mIn->inter.checkin_param(c.mIn->effect_ref, &def);
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).About();
    fixture.mHost.CheckLeaks();
    EXPECT_EQ(fixture.mHost.Problems().Total(), 0u) << fixture.mHost.Problems().Describe();
    // ABOUT was the last command sent, so the last record holds its counts.
    const testhost::CommandRecord about = fixture.mHost.Log().Commands().back();
    EXPECT_EQ(about.mCounts.mLocks, 2);
    EXPECT_EQ(about.mCounts.mUnlocks, 2);
    EXPECT_EQ(about.mCounts.mCheckouts, 1);
    EXPECT_EQ(about.mCounts.mCheckins, 1);
}

TEST(Misuse, CheckoutOutsideTheParametersIsRefusedWithoutCounting)
{
    HostFixture fixture;
    fixture.Declare({Checkbox("Check", true)});
    // Starts as PF_Err_NONE, so a checkout that is wrongly accepted fails the comparison.
    PF_Err answers[3] = {};
    fixture.mModule.On(PF_Cmd_ABOUT, [&answers](Call& c) -> PF_Err {
        PF_ParamDef def{};
        answers[0] = c.mIn->inter.checkout_param(c.mIn->effect_ref, 2, 0, 1, 1, &def);
        answers[1] = c.mIn->inter.checkout_param(c.mIn->effect_ref, -1, 0, 1, 1, &def);
        // The index is valid here, so the refusal comes from the time scale alone: a time is value
        // / scale, and 0 gives none.
        answers[2] = c.mIn->inter.checkout_param(c.mIn->effect_ref, 1, 0, 1, 0, &def);
        return PF_Err_NONE;
    });
    testhost::Dispatcher(*fixture.mEffect).About();
    EXPECT_EQ(answers[0], PF_Err_INVALID_INDEX);
    EXPECT_EQ(answers[1], PF_Err_INVALID_INDEX);
    EXPECT_EQ(answers[2], PF_Err_BAD_CALLBACK_PARAM); // time scale 0
    // The handler checks nothing in, so a refused checkout that was counted would show up here as
    // unbalanced.
    EXPECT_EQ(fixture.mHost.Problems().Count(Problem::UnbalancedCheckout), 0u);
}

} // namespace
} // namespace testhost_test
