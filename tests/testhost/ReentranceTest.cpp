// Nested renders: while the module waits in a layer checkout, the host renders another
// effect, on the same thread or on a second host thread, as a real host does.
#include <gtest/gtest.h>

#include <thread>

#include "HostFixture.h"

namespace testhost_test {
namespace {

// Effect 1 checks out its layer parameter during RENDER; every effect answers FRAME_SETUP
// etc. with nothing.
void CheckoutLayerDuringRender(ScriptedModule& module)
{
    // Both effects run this same handler, since the scripted module does not tell filters apart.
    module.On(PF_Cmd_RENDER, [](Call& c) -> PF_Err {
        // The input layer counts as a parameter, so fewer than two means that there is no layer
        // parameter at index 1 to check out. The upstream effect declares none and leaves here.
        if (c.mIn->num_params < 2) {
            return PF_Err_NONE;
        }
        PF_ParamDef layer{};
        PF_Err err = c.mIn->inter.checkout_param(c.mIn->effect_ref, 1, c.mIn->current_time,
                                                 c.mIn->time_step, c.mIn->time_scale, &layer);
        if (err == PF_Err_NONE) {
            EXPECT_NE(layer.u.ld.data, nullptr);
            // Each successful checkout is returned within the same command; otherwise the host's
            // leak check at the end of the test would have something to report.
            err = c.mIn->inter.checkin_param(c.mIn->effect_ref, &layer);
        }
        // A callback of the outer command after the nested one returned.
        c.mIn->inter.abort(c.mIn->effect_ref);
        return err;
    });
}

// The parameter says whether the nested render runs on a second host thread (true) or on the
// thread that is already inside the outer render (false).
class Reentrance : public ::testing::TestWithParam<bool> {};

TEST_P(Reentrance, NestedRenderOfAnotherEffectBalancesAndIsNotAWorker)
{
    const bool secondThread = GetParam();
    HostFixture fixture;
    fixture.Declare({LayerParam("Source")});
    // Parameter 1 needs a real layer behind it, because the handler expects pixel data from the
    // checkout.
    fixture.mEffect->Params().BindLayer(1, std::make_shared<testhost::LayerSource>(
                                               testhost::SolidLayer(4, 4, {1, 1, 0, 0})));
    testhost::Effect& upstream = fixture.mHost.AddEffect(2);
    CheckoutLayerDuringRender(fixture.mModule);

    std::thread::id nestedThread;
    int nested = 0;
    fixture.mHost.SetCheckoutHook([&](testhost::Effect& effect, PF_ParamIndex index, int32_t time) {
        // Only the outer effect's checkout of parameter 1 starts a nested render. Without this
        // filter, a checkout made by the nested render could start another one.
        if (&effect != fixture.mEffect || index != 1) {
            return;
        }
        auto renderUpstream = [&] {
            ++nested;
            nestedThread = std::this_thread::get_id();
            testhost::OwnedWorld output;
            EXPECT_EQ(testhost::Dispatcher(upstream).RenderLegacy(time, &output), PF_Err_NONE);
        };
        if (secondThread) {
            // The nested render has to be complete before the hook returns, because the outer
            // checkout is still waiting for it. The counter and thread identifier are plain
            // variables and rely on that order too.
            testhost::Host::RunOnSecondThread(renderUpstream);
        } else {
            renderUpstream();
        }
    });

    testhost::OwnedWorld output;
    ASSERT_EQ(testhost::Dispatcher(*fixture.mEffect).RenderLegacy(0, &output), PF_Err_NONE);
    EXPECT_EQ(nested, 1);
    // One comparison serves both cases: the identifiers must differ exactly when a second thread
    // was asked for. The count checked above shows that nestedThread was really set, as a default
    // identifier would also differ.
    EXPECT_EQ(nestedThread != std::this_thread::get_id(), secondThread);

    // The nested commands finish inside the outer RENDER, which the log records last.
    std::vector<uint32_t> filters;
    // Commands and filters are parallel lists: entry i of both describes the same logged command.
    std::vector<PF_Cmd> commands;
    for (const testhost::CommandRecord& record : fixture.mHost.Log().Commands()) {
        filters.push_back(record.mFilterId);
        commands.push_back(record.mCmd);
    }
    const std::vector<PF_Cmd> expected = {PF_Cmd_PARAMS_SETUP, PF_Cmd_FRAME_SETUP,
                                          PF_Cmd_FRAME_SETUP,  PF_Cmd_RENDER,
                                          PF_Cmd_FRAME_SETDOWN, PF_Cmd_RENDER,
                                          PF_Cmd_FRAME_SETDOWN};
    EXPECT_EQ(commands, expected);
    // Read together with the commands: effect 1 sets up, effect 2 runs its setup, render and
    // setdown, and only then do the render and setdown of effect 1 appear.
    EXPECT_EQ(filters, (std::vector<uint32_t>{1, 1, 2, 2, 2, 1, 1}));
    // The output world is still alive at this point, so it is given back before the host counts
    // what is left.
    output.Release();
    fixture.mHost.CheckLeaks();
    EXPECT_EQ(fixture.mHost.Problems().Total(), 0u) << fixture.mHost.Problems().Describe();
}

INSTANTIATE_TEST_SUITE_P(SameAndSecondThread, Reentrance, ::testing::Bool());

// Four threads render the same effect at once, and each must get back the rectangle it asked for.
TEST(Reentrance, ConcurrentHostThreadsKeepTheirOwnSmartRenders)
{
    HostFixture fixture;
    fixture.mEffect->Params().BindLayer(
        0, std::make_shared<testhost::LayerSource>(testhost::SolidLayer(16, 8, {1, 0, 1, 0})));
    // Pre-render asks for just the requested part of layer 0 and passes on the rectangle it was
    // granted. The checkout identifier is 0 on every thread, so the host has to keep checkouts
    // apart by render and not by identifier alone.
    fixture.mModule.On(PF_Cmd_SMART_PRE_RENDER, [](Call& c) -> PF_Err {
        auto* extra = static_cast<PF_PreRenderExtra*>(c.mExtra);
        PF_CheckoutResult result{};
        PF_Err err = extra->cb->checkout_layer(c.mIn->effect_ref, 0, 0, &extra->input->output_request,
                                               c.mIn->current_time, c.mIn->time_step,
                                               c.mIn->time_scale, &result);
        extra->output->result_rect = result.result_rect;
        return err;
    });
    fixture.mModule.On(PF_Cmd_SMART_RENDER, [](Call& c) -> PF_Err {
        auto* extra = static_cast<PF_SmartRenderExtra*>(c.mExtra);
        PF_LayerDef* input = nullptr;
        PF_LayerDef* output = nullptr;
        // This 0 is the checkout identifier chosen in pre-render, so the call depends on the
        // pre-render of the same frame having run.
        PF_Err err = extra->cb->checkout_layer_pixels(c.mIn->effect_ref, 0, &input);
        if (err == PF_Err_NONE) {
            err = extra->cb->checkout_output(c.mIn->effect_ref, &output);
        }
        if (err == PF_Err_NONE && (input == nullptr || output == nullptr ||
                                   input->width != output->width)) {
            // Input and output cover the same request, so different widths mean the two do not
            // belong together. The thread loop below stops on this error, so a later frame cannot
            // overwrite it.
            err = PF_Err_INTERNAL_STRUCT_DAMAGED;
        }
        return err;
    });
    std::vector<std::thread> threads;
    // The start value -1 is not PF_Err_NONE, so a thread that never rendered would fail the check.
    // The vector keeps its size and each thread writes only its own element, so no lock is needed.
    std::vector<PF_Err> results(4, -1);
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop variable goes on changing while
        // the threads run.
        threads.emplace_back([&, t] {
            testhost::Dispatcher dispatcher(*fixture.mEffect);
            for (int frame = 0; frame < 20 && results[t] != PF_Err_INTERNAL_STRUCT_DAMAGED; ++frame) {
                // The strips are four pixels wide and side by side: thread 0 takes columns 0 to 4,
                // thread 3 takes 12 to 16, which together cover the 16-pixel layer.
                testhost::OwnedWorld output;
                // Each thread asks for its own part of the layer.
                results[t] = dispatcher.RenderSmart(frame * 100, &output, PF_LRect{t * 4, 0, t * 4 + 4, 8});
                EXPECT_EQ(output.World().width, 4);
            }
        });
    }
    // All threads must be finished before the results and the host's records are read.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (PF_Err result : results) {
        EXPECT_EQ(result, PF_Err_NONE);
    }
    fixture.mHost.CheckLeaks();
    EXPECT_EQ(fixture.mHost.Problems().Total(), 0u) << fixture.mHost.Problems().Describe();
}

} // namespace
} // namespace testhost_test
