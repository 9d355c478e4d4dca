/*
 * Carries host commands into the module's entry point and writes the answers back to the effect.
 * The named commands and the renders all go through Send, which builds fresh input from the
 * effect, calls the module, lets Apply store the answered handles and values, and logs a record.
 * The effect keeps the handles between commands, so order matters: what one command answers is
 * what the next one carries. Once the host has no command in progress, FinishHostValues settles
 * defaults and releases arbitrary data.
 */
#include "testhost/Dispatcher.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/LayerMasks.h"
#include "testhost/ParamArray.h"
#include "testhost/SmartSession.h"
#include "testhost/ThreadGate.h"

namespace testhost {

namespace {

// The depth is per channel, not per pixel: four channels in 32 bits give 8. Formats other than the
// two named count as 32.
int32_t BitDepth(PF_PixelFormat format)
{
    switch (format) {
    case PF_PixelFormat_ARGB32: return 8;
    case PF_PixelFormat_ARGB64: return 16;
    default: return 32;
    }
}

// Apply reads the change flags of parameters after these commands only; a flag set during another
// command leaves the stored values as they were.
bool ReportsChanges(PF_Cmd cmd)
{
    return cmd == PF_Cmd_USER_CHANGED_PARAM || cmd == PF_Cmd_UPDATE_PARAMS_UI ||
           cmd == PF_Cmd_EVENT || cmd == PF_Cmd_DO_DIALOG;
}

} // namespace

// The time is copied once. A later change of the effect's current time does not reach this
// dispatcher; SetTime does.
Dispatcher::Dispatcher(Effect& effect) : mEffect(effect), mTime(effect.Settings().mCurrentTime) {}

void Dispatcher::FillInData(PF_InData& in) const
{
    Host& host = mEffect.GetHost();
    const EffectSettings& settings = mEffect.Settings();
    in.inter = InteractCallbacks();
    in.utils = host.UtilCallbacks();
    in.effect_ref = mEffect.Ref();
    in.quality = settings.mQuality;
    in.version = host.Profile().mVersion;
    in.appl_id = host.Profile().mApplId;
    in.num_params = mEffect.Params().Count();
    in.current_time = mTime;
    in.time_step = settings.mTimeStep;
    in.total_time = settings.mTotalTime;
    in.local_time_step = settings.mLocalTimeStep;
    in.time_scale = settings.mTimeScale;
    in.field = settings.mField;
    in.shutter_angle = settings.mShutterAngle;
    mEffect.LayerSize(&in.width, &in.height);
    // LayerSize must have filled width and height by now, since the hint is built from them and
    // covers the whole layer.
    in.extent_hint = {0, 0, in.width, in.height};
    in.downsample_x = settings.mDownsampleX;
    in.downsample_y = settings.mDownsampleY;
    in.pixel_aspect_ratio = settings.mPixelAspect;
    in.global_data = host.GlobalData(mEffect.FilterId());
    in.sequence_data = mEffect.SequenceData();
    in.frame_data = mEffect.FrameData();
    in.pica_basicP = BasicSuite();
}

PF_Err Dispatcher::Send(PF_Cmd cmd, void* extra, PF_LayerDef* output, SmartSession* smart)
{
    Host& host = mEffect.GetHost();
    const PF_MultiFilterEntryFunc entry = host.Entries().mMultiFilter;
    if (entry == nullptr) {
        throw std::logic_error("the host has no module to send commands to");
    }
    PF_InData in{};
    FillInData(in);
    PF_OutData out{};
    // The answer starts as a copy of the input, so a field the module leaves alone means
    // "unchanged". Without this, Apply would store null over handles that are still in use.
    out.global_data = in.global_data;
    out.sequence_data = in.sequence_data;
    out.frame_data = in.frame_data;
    out.num_params = in.num_params;
    out.width = in.width;
    out.height = in.height;

    PF_Err err = PF_Err_NONE;
    CommandRecord record;
    host.CommandStarted();
    {
        // The parameter array outlives the inner scope because Apply still reads the values the
        // module changed in it. The command scope ends first, and its counts are copied out while
        // its frame still exists.
        ParamArray params(mEffect, cmd, mTime);
        {
            CommandScope scope(host, &mEffect, cmd, smart);
            err = entry(mEffect.FilterId(), cmd, &in, &out, params.Pointers(), output, extra);
            record.mCounts = scope.Frame().mCounts;
        }
        Apply(cmd, out, params.Pointers(), params.Count());
    }
    host.CommandEnded();

    mLastOut = out;
    record.mFilterId = mEffect.FilterId();
    record.mCmd = cmd;
    record.mResult = err;
    record.mOutFlags = out.out_flags;
    record.mOutFlags2 = out.out_flags2;
    // The length is bounded by the buffer, so a message that fills it without a terminating zero
    // is still read within its limits.
    record.mReturnMsg.assign(out.return_msg, strnlen(out.return_msg, sizeof out.return_msg));
    record.mThread = std::this_thread::get_id();
    if (!record.mReturnMsg.empty()) {
        host.Log().AddMessage(record.mReturnMsg);
    }
    host.Log().AddCommand(std::move(record));
    // A command may end while another is still in progress. The clean-up then waits for a later
    // Send that finds none, so values in use are not released early.
    if (!host.CommandsInProgress()) {
        FinishHostValues(cmd, err);
    }
    return err;
}

// Setup and setdown commands that answer something other than sequence data return early. The
// remaining commands fall through to the sequence handle, and the frame commands store their frame
// handle first.
void Dispatcher::Apply(PF_Cmd cmd, const PF_OutData& out, PF_ParamDef* const* params, int count)
{
    Host& host = mEffect.GetHost();
    switch (cmd) {
    case PF_Cmd_GLOBAL_SETUP:
    case PF_Cmd_GLOBAL_SETDOWN:
        host.SetGlobalData(mEffect.FilterId(), out.global_data);
        return;
    case PF_Cmd_PARAMS_SETUP:
        mEffect.SetDeclaredCount(out.num_params);
        return;
    case PF_Cmd_SEQUENCE_SETDOWN:
        // The module disposes of its sequence data; a leak check finds it if it did not.
        mEffect.SetSequenceData(nullptr);
        return;
    case PF_Cmd_FRAME_SETUP:
    case PF_Cmd_FRAME_SETDOWN:
        mEffect.SetFrameData(out.frame_data);
        break;
    default:
        break;
    }
    // Any other command may replace the sequence data.
    mEffect.SetSequenceData(out.sequence_data);
    if (ReportsChanges(cmd)) {
        // Index 0 is the input layer, which has no value to take over, so the scan starts at 1.
        for (int i = 1; i < count; ++i) {
            if (params[i]->uu.change_flags & PF_ChangeFlag_CHANGED_VALUE) {
                mEffect.Params().ApplyChanged(i, *params[i], mTime);
            }
        }
    }
}

// Point defaults need the layer size and path defaults need the mask ids in layer order, so both
// are collected here, after a PARAMS_SETUP that succeeded. The release at the end runs for any
// command, failed ones included.
void Dispatcher::FinishHostValues(PF_Cmd cmd, PF_Err err)
{
    ParamStore& params = mEffect.Params();
    if (cmd == PF_Cmd_PARAMS_SETUP && err == PF_Err_NONE) {
        params.AdoptArbitraryDefaults();
        int32_t width = 0, height = 0;
        mEffect.LayerSize(&width, &height);
        params.PlacePointDefaults(width, height);
        std::vector<PF_PathID> maskIds;
        LayerMasks& masks = mEffect.Masks();
        for (int32_t i = 0; i < masks.Count(); ++i) {
            maskIds.push_back(masks.At(i)->mId);
        }
        params.ChoosePathDefaults(maskIds);
    }
    params.ReleaseArbitrary();
}

PF_Err Dispatcher::About() { return Send(PF_Cmd_ABOUT); }
PF_Err Dispatcher::GlobalSetup() { return Send(PF_Cmd_GLOBAL_SETUP); }
PF_Err Dispatcher::ParamsSetup() { return Send(PF_Cmd_PARAMS_SETUP); }
PF_Err Dispatcher::SequenceSetup() { return Send(PF_Cmd_SEQUENCE_SETUP); }
PF_Err Dispatcher::SequenceResetup() { return Send(PF_Cmd_SEQUENCE_RESETUP); }
PF_Err Dispatcher::SequenceFlatten() { return Send(PF_Cmd_SEQUENCE_FLATTEN); }
PF_Err Dispatcher::SequenceSetdown() { return Send(PF_Cmd_SEQUENCE_SETDOWN); }
PF_Err Dispatcher::GlobalSetdown() { return Send(PF_Cmd_GLOBAL_SETDOWN); }
PF_Err Dispatcher::DoDialog() { return Send(PF_Cmd_DO_DIALOG); }
PF_Err Dispatcher::QueryDynamicFlags() { return Send(PF_Cmd_QUERY_DYNAMIC_FLAGS); }
PF_Err Dispatcher::UpdateParamsUI() { return Send(PF_Cmd_UPDATE_PARAMS_UI); }
PF_Err Dispatcher::Event(PF_EventExtra& event) { return Send(PF_Cmd_EVENT, &event); }
PF_Err Dispatcher::Arbitrary(PF_ArbParamsExtra& request) { return Send(PF_Cmd_ARBITRARY_CALLBACK, &request); }

PF_Err Dispatcher::UserChangedParam(PF_ParamIndex index)
{
    // The extra lives on this stack frame, which is enough because Send returns only after the
    // module has answered.
    PF_UserChangedParamExtra changed{index};
    return Send(PF_Cmd_USER_CHANGED_PARAM, &changed);
}

PF_Err Dispatcher::Setup()
{
    PF_Err err = GlobalSetup();
    if (err == PF_Err_NONE) {
        err = ParamsSetup();
    }
    if (err == PF_Err_NONE) {
        err = SequenceSetup();
    }
    return err;
}

PF_Err Dispatcher::Teardown()
{
    // The host's arbitrary-data values go back while the module can still take them.
    mEffect.Params().DisposeArbitrary();
    const PF_Err sequence = SequenceSetdown();
    const PF_Err global = GlobalSetdown();
    // When both commands fail, the sequence error is the one reported.
    return sequence != PF_Err_NONE ? sequence : global;
}

// The buffer is cleared first, so it is empty after an error as well as when there is no sequence
// data; the result tells the two apart. The effect keeps the flat handle as its sequence data
// afterwards, as no resetup is sent here.
PF_Err Dispatcher::SaveSequence(std::vector<char>* bytes)
{
    if (bytes == nullptr) {
        throw std::invalid_argument("SaveSequence needs a buffer");
    }
    bytes->clear();
    const PF_Err err = SequenceFlatten();
    if (err != PF_Err_NONE) {
        return err;
    }
    PF_Handle flat = mEffect.SequenceData();
    if (flat == nullptr) {
        return PF_Err_NONE; // nothing to save
    }
    HandleTable& handles = mEffect.GetHost().Handles();
    // Size and Lock are meant for handles of this table, so a pointer the table does not know is
    // turned away before either is called.
    if (!handles.IsLive(flat)) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    const uint64_t size = handles.Size(flat);
    const char* data = static_cast<const char*>(handles.Lock(flat));
    bytes->assign(data, data + size);
    handles.Unlock(flat);
    return PF_Err_NONE;
}

PF_Err Dispatcher::LoadSequence(const std::vector<char>& bytes)
{
    HandleTable& handles = mEffect.GetHost().Handles();
    PF_Handle flat = handles.New(bytes.size());
    if (flat == nullptr) {
        return PF_Err_OUT_OF_MEMORY;
    }
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) {
        std::memcpy(handles.Lock(flat), bytes.data(), bytes.size());
        handles.Unlock(flat);
    }
    // The handle has to be stored before the resetup, because FillInData takes the sequence data
    // from the effect.
    mEffect.SetSequenceData(flat);
    return SequenceResetup();
}

PF_Err Dispatcher::Render(int32_t time, OwnedWorld* output)
{
    return mEffect.GetHost().Profile().mSmartRender ? RenderSmart(time, output)
                                                   : RenderLegacy(time, output);
}

PF_Err Dispatcher::RenderLegacy(int32_t time, OwnedWorld* output)
{
    if (output == nullptr) {
        throw std::invalid_argument("RenderLegacy needs an output");
    }
    Host& host = mEffect.GetHost();
    SetTime(time);
    // If the setup fails, neither RENDER nor FRAME_SETDOWN is sent. After a good setup the setdown
    // follows even when the allocation or the render fails, and the earlier error wins.
    PF_Err err = Send(PF_Cmd_FRAME_SETUP);
    if (err != PF_Err_NONE) {
        return err;
    }
    const PF_OutData setup = mLastOut;
    err = output->Allocate(host.Worlds(), setup.width, setup.height, host.Profile().mWorldFormat);
    if (err == PF_Err_NONE) {
        // The origin is where the layer's corner lies inside the output. A 120 x 100 output with
        // origin (10, 5) covers -10, -5 to 110, 95 in layer coordinates.
        output->Rect() = {-setup.origin.h, -setup.origin.v, setup.width - setup.origin.h,
                          setup.height - setup.origin.v};
        err = Send(PF_Cmd_RENDER, nullptr, &output->World());
    }
    const PF_Err setdown = Send(PF_Cmd_FRAME_SETDOWN);
    return err != PF_Err_NONE ? err : setdown;
}

PF_Err Dispatcher::RenderSmart(int32_t time, OwnedWorld* output, std::optional<PF_LRect> request)
{
    if (output == nullptr) {
        throw std::invalid_argument("RenderSmart needs an output");
    }
    Host& host = mEffect.GetHost();
    const PF_PixelFormat format = host.Profile().mWorldFormat;
    SetTime(time);
    // One session serves both commands, so what pre-render sets up in it is there for the render.
    SmartSession session(mEffect, time);

    int32_t width = 0;
    int32_t height = 0;
    mEffect.LayerSize(&width, &height);
    PF_PreRenderInput input{};
    input.output_request.rect = request ? *request : PF_LRect{0, 0, width, height};
    input.output_request.channel_mask = 0xF;
    input.bitdepth = BitDepth(format);
    PF_PreRenderOutput preRender{};
    PF_PreRenderExtra preExtra{&input, &preRender, PreRenderCallbacks()};
    PF_Err err = Send(PF_Cmd_SMART_PRE_RENDER, &preExtra, nullptr, &session);
    // The data is handed to the session before the error check, so it is also kept when pre-render
    // fails after filling it in.
    session.KeepPreRenderData(preRender);
    if (err != PF_Err_NONE) {
        return err;
    }
    const PF_LRect rect = preRender.result_rect;
    // An empty or inverted result rectangle becomes size 0 instead of a negative one; 10, 20 to
    // 110, 70 gives 100 x 50.
    err = output->Allocate(host.Worlds(), rect.right > rect.left ? rect.right - rect.left : 0,
                           rect.bottom > rect.top ? rect.bottom - rect.top : 0, format);
    if (err != PF_Err_NONE) {
        return err;
    }
    output->Rect() = rect;
    session.SetOutput(&output->World());
    PF_SmartRenderInput renderInput{preRender.pre_render_data, BitDepth(format), 0};
    PF_SmartRenderExtra renderExtra{&renderInput, SmartRenderCallbacks()};
    err = Send(PF_Cmd_SMART_RENDER, &renderExtra, nullptr, &session);
    session.Finish();
    return err;
}

} // namespace testhost
