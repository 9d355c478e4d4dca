// A well-behaved module driven through the host's whole command order, in each pixel format:
// the host must deliver what it stores and keep what the module answers, with no reports.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ScriptedModule.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/WorldPixels.h"

namespace testhost_test {
namespace {

using namespace testhost;

constexpr int kWidth = 8;
constexpr int kHeight = 6;

// Red grows by 1/8 per column and green by 1/6 per row, so a shifted, swapped or mirrored pixel
// shows up as a wrong value. Both stay below 1, so nothing is clipped in the integer formats. The
// first argument is ignored.
PF_PixelFloat Gradient(int32_t, int32_t x, int32_t y)
{
    return {1.0f, x / float(kWidth), y / float(kHeight), 0.5f};
}

// Copies src into dst row by row, honouring both rowbytes.
void CopyWorld(const PF_LayerDef& src, PF_LayerDef& dst)
{
    // The row length comes from src alone and only the height is limited to the smaller world, so
    // dst must have the same pixel format and rows at least as wide.
    const int32_t bytes = PF_PixelFormatBytes(src.pixel_format) * src.width;
    for (int32_t y = 0; y < src.height && y < dst.height; ++y) {
        // The row offset is widened to 64 bits before the multiplication, so it cannot overflow 32
        // bits, and a negative rowbytes still steps the right way.
        std::memcpy(static_cast<char*>(dst.data) + int64_t(y) * dst.rowbytes,
                    static_cast<const char*>(src.data) + int64_t(y) * src.rowbytes, bytes);
    }
}

// What the module saw, for the test to compare with what the host stored.
struct Seen {
    PF_Fixed mSlider = 0;
    int32_t mPopup = 0;
    PF_Fixed mSliderAtZero = 0;
    bool mPreRenderDataDeleted = false;
    PF_PixelFormat mInputFormat = PF_PixelFormat_INVALID;
};

// DeletePreRender is handed nothing but the data pointer, so the record has to be reachable from a
// global. The test must point it at a live Seen before the first command runs.
Seen* gSeen = nullptr;

void DeletePreRender(void* data)
{
    // The type must match the int that the pre-render handler allocates; the flag then proves that
    // the host called back.
    delete static_cast<int*>(data);
    gSeen->mPreRenderDataDeleted = true;
}

// Scripts a handler for each command that has work to do. Handlers answer through mOut, and what
// they leave there (the global and sequence handles) must come back through mIn in later commands,
// which is how the test sees that the host keeps answers.
void InstallWellBehavedModule(ScriptedModule& module)
{
    module.On(PF_Cmd_GLOBAL_SETUP, [](Call& c) -> PF_Err {
        c.mOut->my_version = 0x00380600;
        c.mOut->out_flags = PF_OutFlag_NON_PARAM_VARY;
        c.mOut->out_flags2 = PF_OutFlag2_SUPPORTS_SMART_RENDER;
        // Owned by the module until PF_Cmd_GLOBAL_SETDOWN disposes of it.
        c.mOut->global_data = c.mIn->utils->host_new_handle(16);
        return PF_Err_NONE;
    });
    module.On(PF_Cmd_PARAMS_SETUP, [](Call& c) -> PF_Err {
        PF_ParamDef slider = FixedSlider("Amount", 0, 100, 25);
        PF_ParamDef popup = Popup("Mode", "One|Two|Three", 3, 2);
        PF_ParamDef check = Checkbox("Invert", false);
        PF_ParamDef layer = LayerParam("Other Layer");
        for (PF_ParamDef* def : {&slider, &popup, &check, &layer}) {
            // The order of the loop fixes the indices used later: slider 1, popup 2, check box 3,
            // layer 4. The first refusal ends the setup with the host's own error.
            if (PF_Err err = c.mIn->inter.add_param(c.mIn->effect_ref, -1, def)) {
                return err;
            }
        }
        // Four added parameters plus the input layer, which is index 0 and is never added by the
        // module.
        c.mOut->num_params = 5;
        return PF_Err_NONE;
    });
    module.On(PF_Cmd_SEQUENCE_SETUP, [](Call& c) -> PF_Err {
        // The handle carries a known number, 42, so that later commands can tell whether they were
        // given the same data back.
        PF_Handle h = c.mIn->utils->host_new_handle(sizeof(int32_t));
        *static_cast<int32_t*>(c.mIn->utils->host_lock_handle(h)) = 42;
        c.mIn->utils->host_unlock_handle(h);
        c.mOut->sequence_data = h;
        return PF_Err_NONE;
    });
    // Shared by flatten and resetup: it only checks the contents and leaves the handle in place. A
    // handle that locks to null or holds another number turns into an error, which the test sees
    // as the result of the command.
    auto readSequence = [](Call& c) -> PF_Err {
        auto* value = static_cast<int32_t*>(c.mIn->utils->host_lock_handle(c.mIn->sequence_data));
        const bool intact = value != nullptr && *value == 42;
        c.mIn->utils->host_unlock_handle(c.mIn->sequence_data);
        return intact ? PF_Err_NONE : PF_Err_INTERNAL_STRUCT_DAMAGED;
    };
    module.On(PF_Cmd_SEQUENCE_FLATTEN, readSequence);
    module.On(PF_Cmd_SEQUENCE_RESETUP, readSequence);
    module.On(PF_Cmd_SEQUENCE_SETDOWN, [](Call& c) -> PF_Err {
        c.mIn->utils->host_dispose_handle(c.mIn->sequence_data);
        // Clearing the answer after the disposal keeps the host from holding on to a handle that
        // no longer exists.
        c.mOut->sequence_data = nullptr;
        return PF_Err_NONE;
    });
    module.On(PF_Cmd_RENDER, [](Call& c) -> PF_Err {
        gSeen->mSlider = c.mParams[1]->u.fd.value;
        gSeen->mPopup = c.mParams[2]->u.pd.value;
        gSeen->mInputFormat = c.mParams[0]->u.ld.pixel_format;
        PF_ParamDef atZero{};
        // Asks for the slider at time 0 while the frame is at another time, so the two recorded
        // values differ if the host honours the requested time: 10 here against 20 at time 100.
        PF_Err err = c.mIn->inter.checkout_param(c.mIn->effect_ref, 1, 0, c.mIn->time_step,
                                                 c.mIn->time_scale, &atZero);
        gSeen->mSliderAtZero = atZero.u.fd.value;
        // Each checkout is paired with a checkin before the handler returns.
        c.mIn->inter.checkin_param(c.mIn->effect_ref, &atZero);
        CopyWorld(c.mParams[0]->u.ld, *c.mOutput);
        return err;
    });
    module.On(PF_Cmd_SMART_PRE_RENDER, [](Call& c) -> PF_Err {
        auto* extra = static_cast<PF_PreRenderExtra*>(c.mExtra);
        PF_CheckoutResult result{};
        // Layer 0 is checked out under the id 0, which the smart render handler must repeat to get
        // the pixels. The rectangles the host answers with are passed on unchanged as the module's
        // own result.
        PF_Err err = extra->cb->checkout_layer(c.mIn->effect_ref, 0, 0, &extra->input->output_request,
                                               c.mIn->current_time, c.mIn->time_step,
                                               c.mIn->time_scale, &result);
        extra->output->result_rect = result.result_rect;
        extra->output->max_result_rect = result.max_result_rect;
        // The module allocates the data but the host decides when it goes, through the function
        // set on the next line. It has to stay alive until the smart render has read it.
        extra->output->pre_render_data = new int(7);
        extra->output->delete_pre_render_data_func = DeletePreRender;
        return err;
    });
    module.On(PF_Cmd_SMART_RENDER, [](Call& c) -> PF_Err {
        auto* extra = static_cast<PF_SmartRenderExtra*>(c.mExtra);
        PF_LayerDef* input = nullptr;
        PF_LayerDef* output = nullptr;
        // Proves that the pointer from the pre-render arrives here, and before it has been
        // deleted.
        if (*static_cast<int*>(extra->input->pre_render_data) != 7) {
            return PF_Err_INTERNAL_STRUCT_DAMAGED;
        }
        PF_Err err = extra->cb->checkout_layer_pixels(c.mIn->effect_ref, 0, &input);
        if (err == PF_Err_NONE) {
            err = extra->cb->checkout_output(c.mIn->effect_ref, &output);
        }
        // A checkout may succeed and still give no world, so the pointers are tested besides the
        // error; in that case nothing is copied.
        if (err == PF_Err_NONE && input != nullptr && output != nullptr) {
            CopyWorld(*input, *output);
        }
        return err;
    });
    module.On(PF_Cmd_USER_CHANGED_PARAM, [](Call& c) -> PF_Err {
        auto* changed = static_cast<PF_UserChangedParamExtra*>(c.mExtra);
        if (changed->param_index == 3) { // the check box drives the slider
            // The value alone is not enough: the change flag on the next line is what tells the
            // host that this parameter was altered.
            c.mParams[1]->u.fd.value = testhost::ToFixed(50);
            c.mParams[1]->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
        }
        return PF_Err_NONE;
    });
    module.On(PF_Cmd_GLOBAL_SETDOWN, [](Call& c) -> PF_Err {
        c.mIn->utils->host_dispose_handle(c.mIn->global_data);
        c.mOut->global_data = nullptr;
        return PF_Err_NONE;
    });
}

void ExpectGradient(const OwnedWorld& output, float tolerance)
{
    // The size is asserted before the loop, which reads every pixel of kWidth by kHeight.
    // ReadPixel gives floats for each format, so one comparison serves all three.
    ASSERT_EQ(output.World().width, kWidth);
    ASSERT_EQ(output.World().height, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            PF_PixelFloat got{};
            ASSERT_TRUE(ReadPixel(output.World(), x, y, &got));
            const PF_PixelFloat want = Gradient(0, x, y);
            EXPECT_NEAR(got.alpha, want.alpha, tolerance);
            EXPECT_NEAR(got.red, want.red, tolerance) << x << "," << y;
            EXPECT_NEAR(got.green, want.green, tolerance) << x << "," << y;
            EXPECT_NEAR(got.blue, want.blue, tolerance);
        }
    }
}

class CommandOrder : public ::testing::TestWithParam<PF_PixelFormat> {};

// Walks one effect through setup, a legacy and a smart render, a user change, flatten, resetup and
// teardown. The steps build on each other: the keys set after Setup decide what the renders see,
// and the command list at the end depends on the exact order of calls.
TEST_P(CommandOrder, FullLifecycleDeliversStoredValuesAndKeepsAnswers)
{
    Seen seen;
    gSeen = &seen;
    ScriptedModule module;
    InstallWellBehavedModule(module);
    LoadedModule entry(ScriptedModule::Entry);
    HostProfile profile;
    profile.mWorldFormat = GetParam();
    Host host(profile);
    host.UseModule(entry);
    Effect& effect = host.AddEffect(7);
    auto layer = std::make_shared<LayerSource>();
    layer->mWidth = kWidth;
    layer->mHeight = kHeight;
    layer->mPixel = Gradient;
    effect.Params().BindLayer(0, layer);
    Dispatcher host_thread(effect);

    ASSERT_EQ(host_thread.Setup(), PF_Err_NONE) << host.Problems().Describe();
    EXPECT_EQ(effect.DeclaredCount(), 5);
    ASSERT_EQ(effect.Params().Count(), 5);
    EXPECT_STREQ(effect.Params().Declared(2).u.pd.namesptr, "One|Two|Three");
    EXPECT_EQ(effect.Params().Declared(2).u.pd.value, 2); // 1-based default

    // Key frames at 0 and 200: at 100 the host interpolates in 16.16.
    effect.Params().SetFixed(1, 10.0, 0);
    effect.Params().SetFixed(1, 30.0, 200);
    effect.Params().SetPopup(2, 3);

    OwnedWorld legacy;
    ASSERT_EQ(host_thread.RenderLegacy(100, &legacy), PF_Err_NONE) << host.Problems().Describe();
    // Halfway between the keys: 10 + (30 - 10) * 100 / 200 = 20.
    EXPECT_EQ(seen.mSlider, 20 * PF_FIXED_ONE);
    EXPECT_EQ(seen.mSliderAtZero, 10 * PF_FIXED_ONE);
    EXPECT_EQ(seen.mPopup, 3);
    EXPECT_EQ(seen.mInputFormat, GetParam());
    // Rounding to 8 bits can be off by half a step, 0.5 / 255; the extra hundredth leaves room for
    // float error. The deeper formats are held to 1e-4.
    const float tolerance = GetParam() == PF_PixelFormat_ARGB32 ? 0.51f / 255 : 1e-4f;
    ExpectGradient(legacy, tolerance);

    OwnedWorld smart;
    ASSERT_EQ(host_thread.RenderSmart(100, &smart), PF_Err_NONE) << host.Problems().Describe();
    EXPECT_TRUE(seen.mPreRenderDataDeleted);
    ExpectGradient(smart, tolerance);

    ASSERT_EQ(host_thread.UserChangedParam(3), PF_Err_NONE);
    // The slider is key-framed, so the module's change becomes a key at the command's time.
    EXPECT_EQ(effect.Params().ValueAt(1, 100).u.fd.value, 50 * PF_FIXED_ONE);
    // The key at 0 keeps its 10, so the change did not replace the whole animation.
    EXPECT_EQ(effect.Params().ValueAt(1, 0).u.fd.value, 10 * PF_FIXED_ONE);

    ASSERT_EQ(host_thread.SequenceFlatten(), PF_Err_NONE);
    ASSERT_EQ(host_thread.SequenceResetup(), PF_Err_NONE);
    // The test gives back the frames it holds before the teardown and the leak check, so that none
    // of its own are still out when leaks are counted.
    legacy.Release();
    smart.Release();
    ASSERT_EQ(host_thread.Teardown(), PF_Err_NONE);
    host.CheckLeaks();
    EXPECT_EQ(host.Problems().Total(), 0u) << host.Problems().Describe();

    // Setup accounts for the first three commands. The legacy render is framed by FRAME_SETUP and
    // FRAME_SETDOWN, the smart one is not.
    const std::vector<PF_Cmd> expected = {
        PF_Cmd_GLOBAL_SETUP,      PF_Cmd_PARAMS_SETUP,       PF_Cmd_SEQUENCE_SETUP,
        PF_Cmd_FRAME_SETUP,       PF_Cmd_RENDER,             PF_Cmd_FRAME_SETDOWN,
        PF_Cmd_SMART_PRE_RENDER,  PF_Cmd_SMART_RENDER,       PF_Cmd_USER_CHANGED_PARAM,
        PF_Cmd_SEQUENCE_FLATTEN,  PF_Cmd_SEQUENCE_RESETUP,   PF_Cmd_SEQUENCE_SETDOWN,
        PF_Cmd_GLOBAL_SETDOWN};
    EXPECT_EQ(host.Log().CommandSequence(), expected);
    // The module's own list must agree with the host's log, including the two frame commands for
    // which no handler was installed.
    EXPECT_EQ(module.Commands(), expected);
    EXPECT_EQ(host.Log().Commands().front().mOutFlags2, PF_OutFlag2_SUPPORTS_SMART_RENDER);
    // The record is a local of this test, so the global must not outlive it.
    gSeen = nullptr;
}

INSTANTIATE_TEST_SUITE_P(AllFormats, CommandOrder,
                         ::testing::Values(PF_PixelFormat_ARGB128, PF_PixelFormat_ARGB32,
                                           PF_PixelFormat_ARGB64));

TEST(CommandOrder, InDataCarriesTheProfileAndTheEffect)
{
    ScriptedModule module;
    PF_InData seen{};
    module.On(PF_Cmd_ABOUT, [&seen](Call& c) -> PF_Err {
        // Taken as a copy, so that the checks below can read the fields after the command has
        // returned.
        seen = *c.mIn;
        return PF_Err_NONE;
    });
    LoadedModule entry(ScriptedModule::Entry);
    Host host(HostProfile::Premiere(13, 1));
    host.UseModule(entry);
    Effect& effect = host.AddEffect(3);
    Dispatcher(effect).About();
    EXPECT_EQ(seen.appl_id, FourCC("PrMr"));
    EXPECT_EQ(seen.version.major, 13);
    EXPECT_EQ(seen.version.minor, 1);
    EXPECT_EQ(seen.effect_ref, effect.Ref());
    EXPECT_NE(seen.pica_basicP, nullptr);
    EXPECT_EQ(seen.width, effect.Settings().mWidth);

    Host defaults;
    // A host built without a profile falls back to the default one.
    EXPECT_EQ(defaults.Profile().Describe(), "FXTC 13.2");
}

} // namespace
} // namespace testhost_test
