// A small module with one filter (identifier 900, "KRV Test Gain") that krvhost's CLI tests
// load in place of the suite's modules, so renders run end to end whatever filters the suite
// serves. It scales colour by "Gain" (1: an exact copy) or inverts it, posts an error at a
// gain of 3.25, posts an alert frame through the host UI suite at 3.5 (rendering as usual, as
// the suite's own alert frames answer success), and with KRV_FAKE_SLOW_MS set waits that long per frame, checking abort. Its
// sequence data counts the frames rendered and, with KRV_FAKE_STATEFUL set, writes the count
// into the first pixel's blue, so a run that carries state from frame to frame differs from
// one that does not. With KRV_FAKE_PRESET_HEADER set, a click on parameter 1 at the preset
// header's Load or Save button reads or writes a one-line preset through the host UI suite's
// panels: the preset holds "Durée", which a load sets (answering FORCE_RERENDER) unless the
// file is another filter's (an alert). "Durée" is supervised: each change of it sets "Angle"
// to ten times its value, so a host that does not supervise a change shows the old angle.
// A layer given to "Matte" replaces the result's alpha with the matte's.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "aesdk/krv_host_ui.h"
#include "aesdk/pf_callbacks.h"
#include "aesdk/pf_event.h"
#include "aesdk/pf_data.h"
#include "aesdk/pf_param.h"
#include "aesdk/pf_smart.h"
#include "aesdk/sp_basic.h"

namespace {

constexpr uint32_t kFilterId = 900;
enum { kInput, kGain, kMode, kOpaque, kSpotStart, kSpotColour, kSpotEnd, kOtherStart, kOtherColour, kOtherEnd,
       kCentre, kAngle, kDuration, kMatte, kCount };
constexpr int32_t kInputCheckout = 0;
constexpr int32_t kMatteCheckout = 1;

PF_Err Add(PF_InData* in, PF_ParamType type, const char* name, int32_t id, PF_ParamFlags flags, PF_ParamDef def)
{
    def.param_type = type;
    std::strncpy(def.name, name, sizeof def.name - 1);
    def.uu.id = id;
    def.flags = flags;
    return in->inter.add_param(in->effect_ref, -1, &def);
}

PF_Err ParamsSetup(PF_InData* in, PF_OutData* out)
{
    PF_ParamDef def{};
    def.u.fd = {PF_Fixed(1 << 16), 0, PF_Fixed(4 << 16), 0, PF_Fixed(2 << 16), PF_Fixed(1 << 16), 2, 0, {}, {}};
    PF_Err err = Add(in, PF_Param_FIX_SLIDER, "Gain", 1, 0, def);
    def = {};
    def.u.pd = {1, 3, 1, "Multiply|(-|Invert"};
    err = err ? err : Add(in, PF_Param_POPUP, "Mode", 2, 0, def);
    def = {};
    err = err ? err : Add(in, PF_Param_CHECKBOX, "Opaque", 3, PF_ParamFlag_CANNOT_TIME_VARY, def);
    err = err ? err : Add(in, PF_Param_GROUP_START, "Spot", 4, 0, PF_ParamDef{});
    def = {};
    def.u.cd = {{255, 255, 0, 0}, {255, 255, 0, 0}};
    err = err ? err : Add(in, PF_Param_COLOR, "Colour", 5, 0, def);
    err = err ? err : Add(in, PF_Param_GROUP_END, "", 6, 0, PF_ParamDef{});
    err = err ? err : Add(in, PF_Param_GROUP_START, "Other", 7, 0, PF_ParamDef{});
    err = err ? err : Add(in, PF_Param_COLOR, "Colour", 8, 0, def);
    err = err ? err : Add(in, PF_Param_GROUP_END, "", 9, 0, PF_ParamDef{});
    def = {};
    def.u.td = {0, 0, PF_Fixed(50 << 16), PF_Fixed(50 << 16), 0};
    err = err ? err : Add(in, PF_Param_POINT, "Centre", 10, 0, def);
    def = {};
    err = err ? err : Add(in, PF_Param_ANGLE, "Angle", 11, 0, def);
    def = {};
    def.u.fs_d = {1.5, 0, 10, 0, 5, 1.5, 1, 0, 0};
    // "Durée" in Mac OS Roman, the suite's default system encoding.
    err = err ? err : Add(in, PF_Param_FLOAT_SLIDER, "Dur\x8E" "e", 12, PF_ParamFlag_SUPERVISE, def);
    err = err ? err : Add(in, PF_Param_LAYER, "Matte", 13, 0, PF_ParamDef{});
    out->num_params = kCount;
    return err;
}

template <typename Channel>
void Process(const PF_LayerDef& src, PF_LayerDef& dst, double gain, bool invert, bool opaque, double white)
{
    for (int32_t y = 0; y < dst.height && y < src.height; ++y) {
        const Channel* s = reinterpret_cast<const Channel*>(static_cast<const char*>(src.data) + y * src.rowbytes);
        Channel* d = reinterpret_cast<Channel*>(static_cast<char*>(dst.data) + y * dst.rowbytes);
        for (int32_t x = 0; x < dst.width && x < src.width; ++x) {
            d[4 * x] = opaque ? Channel(white) : s[4 * x];
            for (int c = 1; c < 4; ++c) {
                double v = gain == 1.0 ? double(s[4 * x + c]) : double(s[4 * x + c]) * gain;
                if (invert) v = white - v;
                if constexpr (!std::is_floating_point_v<Channel>) {
                    v = v < 0 ? 0 : v > white ? white : v + 0.5;
                }
                d[4 * x + c] = Channel(v);
            }
        }
    }
}

template <typename Channel>
void TakeAlpha(const PF_LayerDef& matte, PF_LayerDef& dst)
{
    for (int32_t y = 0; y < dst.height && y < matte.height; ++y) {
        const Channel* m = reinterpret_cast<const Channel*>(static_cast<const char*>(matte.data) + y * matte.rowbytes);
        Channel* d = reinterpret_cast<Channel*>(static_cast<char*>(dst.data) + y * dst.rowbytes);
        for (int32_t x = 0; x < dst.width && x < matte.width; ++x) d[4 * x] = m[4 * x];
    }
}

template <typename Use>
void WithHostUi(PF_InData* in, Use use)
{
    const void* table = nullptr;
    if (in->pica_basicP == nullptr ||
        in->pica_basicP->AcquireSuite(kKRVHostUISuite, kKRVHostUISuiteVersion1, &table) != kSPNoError) {
        return;
    }
    use(*static_cast<const KRV_HostUISuite1*>(table));
    in->pica_basicP->ReleaseSuite(kKRVHostUISuite, kKRVHostUISuiteVersion1);
}

void PostAlertFrame(PF_InData* in, const char* text)
{
    WithHostUi(in, [&](const KRV_HostUISuite1& ui) { ui.AlertFrame(text); });
}

constexpr char kPresetLine[] = "KRV Test Gain preset";

// Load at (h 4, v 3), Save at (h 4, v 19), each 16 pixels square, from the header's corner.
PF_Err PresetHeaderClick(PF_InData* in, PF_OutData* out, PF_ParamDef** params, PF_EventExtra* event)
{
    if (std::getenv("KRV_FAKE_PRESET_HEADER") == nullptr || event->e_type != PF_Event_DO_CLICK ||
        event->effect_win.index != kGain || event->u.do_click.last_time) {
        return PF_Err_NONE;
    }
    const int32_t h = event->u.do_click.screen_point.h - event->effect_win.current_frame.left;
    const int32_t v = event->u.do_click.screen_point.v - event->effect_win.current_frame.top;
    if (h < 4 || h >= 20 || v < 3 || v >= 35) return PF_Err_NONE;
    const bool load = v < 19;
    WithHostUi(in, [&](const KRV_HostUISuite1& ui) {
        char path[1024];
        if (load) {
            if (ui.OpenFile("Load", "", "kvs\nkva\nkvp", "", path, sizeof path) != KRV_HostUI_OK) return;
            std::ifstream file(path);
            std::string line;
            double duration = 0;
            if (!std::getline(file, line) || line != kPresetLine || !(file >> duration)) {
                ui.Alert("KRV", "This preset is for another filter.");
                return;
            }
            params[kDuration]->u.fs_d.value = duration;
            params[kDuration]->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
            out->out_flags |= PF_OutFlag_FORCE_RERENDER;
        } else if (ui.PresetType() != KRV_HostUI_PRESET_CANCEL &&
                   ui.SaveFile("Current.kvs", "kvs", "", path, sizeof path) == KRV_HostUI_OK) {
            std::ofstream(path) << kPresetLine << "\n" << params[kDuration]->u.fs_d.value << "\n";
        }
    });
    return PF_Err_NONE;
}

PF_Err UserChangedParam(PF_ParamDef** params, const PF_UserChangedParamExtra* changed)
{
    if (changed->param_index == kDuration) {
        params[kAngle]->u.ad.value = PF_Fixed(params[kDuration]->u.fs_d.value * 10 * 65536);
        params[kAngle]->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
    }
    return PF_Err_NONE;
}

int32_t* Counter(PF_InData* in)
{
    return in->sequence_data ? static_cast<int32_t*>(in->utils->host_lock_handle(in->sequence_data)) : nullptr;
}

PF_Err SequenceSetup(PF_InData* in, PF_OutData* out)
{
    out->sequence_data = in->utils->host_new_handle(sizeof(int32_t));
    if (out->sequence_data == nullptr) return PF_Err_OUT_OF_MEMORY;
    *static_cast<int32_t*>(in->utils->host_lock_handle(out->sequence_data)) = 0;
    in->utils->host_unlock_handle(out->sequence_data);
    return PF_Err_NONE;
}

PF_Err SequenceResetup(PF_InData* in, PF_OutData* out)
{
    if (in->sequence_data == nullptr || in->utils->host_get_handle_size(in->sequence_data) != sizeof(int32_t)) {
        std::strcpy(out->return_msg, "The saved state is damaged.");
        out->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    return PF_Err_NONE;
}

PF_Err SmartRender(PF_InData* in, PF_OutData* out, PF_SmartRenderExtra* extra)
{
    if (const char* slow = std::getenv("KRV_FAKE_SLOW_MS")) {
        for (int waited = 0; waited < std::atoi(slow); waited += 10) {
            if (PF_Err err = in->inter.abort(in->effect_ref)) return err;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Every render after the first is deaf to the host's stop for that long: only a second
    // signal ends it sooner.
    static int renders = 0;
    if (const char* deaf = std::getenv("KRV_FAKE_DEAF_MS"); deaf != nullptr && ++renders > 1) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(deaf)));
    }
    PF_ParamDef gain{}, mode{}, opaque{};
    in->inter.checkout_param(in->effect_ref, kGain, in->current_time, in->time_step, in->time_scale, &gain);
    in->inter.checkout_param(in->effect_ref, kMode, in->current_time, in->time_step, in->time_scale, &mode);
    in->inter.checkout_param(in->effect_ref, kOpaque, in->current_time, in->time_step, in->time_scale, &opaque);
    const double g = gain.u.fd.value / 65536.0;
    const bool invert = mode.u.pd.value == 3;
    const bool solid = opaque.u.bd.value != 0;
    in->inter.checkin_param(in->effect_ref, &gain);
    in->inter.checkin_param(in->effect_ref, &mode);
    in->inter.checkin_param(in->effect_ref, &opaque);
    if (gain.u.fd.value == (13 << 14)) { // 3.25
        std::strcpy(out->return_msg, "Gain 3.25 is refused.");
        out->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
        return PF_Err_NONE;
    }
    if (gain.u.fd.value == (7 << 15)) { // 3.5; "Alerte dessinée" in Mac OS Roman
        PostAlertFrame(in, "Alerte dessin\x8E" "e.");
    }
    PF_LayerDef* src = nullptr;
    PF_LayerDef* dst = nullptr;
    PF_LayerDef* matte = nullptr;
    PF_Err err = extra->cb->checkout_layer_pixels(in->effect_ref, kInputCheckout, &src);
    err = err ? err : extra->cb->checkout_layer_pixels(in->effect_ref, kMatteCheckout, &matte);
    err = err ? err : extra->cb->checkout_output(in->effect_ref, &dst);
    if (err || src == nullptr || dst == nullptr) return err;
    switch (dst->pixel_format) {
    case PF_PixelFormat_ARGB32: Process<uint8_t>(*src, *dst, g, invert, solid, 255.0); break;
    case PF_PixelFormat_ARGB64: Process<uint16_t>(*src, *dst, g, invert, solid, 32768.0); break;
    default: Process<float>(*src, *dst, g, invert, solid, 1.0); break;
    }
    if (matte != nullptr && matte->data != nullptr) {
        switch (dst->pixel_format) {
        case PF_PixelFormat_ARGB32: TakeAlpha<uint8_t>(*matte, *dst); break;
        case PF_PixelFormat_ARGB64: TakeAlpha<uint16_t>(*matte, *dst); break;
        default: TakeAlpha<float>(*matte, *dst); break;
        }
    }
    int32_t* counter = std::getenv("KRV_FAKE_STATEFUL") ? Counter(in) : nullptr;
    if (counter != nullptr) {
        ++*counter;
        const double blue = (*counter % 200) / 200.0;
        switch (dst->pixel_format) {
        case PF_PixelFormat_ARGB32: static_cast<uint8_t*>(dst->data)[3] = uint8_t(blue * 255 + 0.5); break;
        case PF_PixelFormat_ARGB64: static_cast<uint16_t*>(dst->data)[3] = uint16_t(blue * 32768 + 0.5); break;
        default: static_cast<float*>(dst->data)[3] = float(blue); break;
        }
        in->utils->host_unlock_handle(in->sequence_data);
    }
    return PF_Err_NONE;
}

} // namespace

extern "C" __attribute__((visibility("default"))) PF_Err AEMultifilterEntry(
    uint32_t filterId, PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef** params, PF_LayerDef*, void* extra)
{
    if (filterId != kFilterId) {
        return PF_Err_INVALID_INDEX;
    }
    switch (cmd) {
    case PF_Cmd_GLOBAL_SETUP: out->out_flags = PF_OutFlag_WIDE_TIME_INPUT; return PF_Err_NONE;
    case PF_Cmd_PARAMS_SETUP: return ParamsSetup(in, out);
    case PF_Cmd_SEQUENCE_SETUP: return SequenceSetup(in, out);
    case PF_Cmd_SEQUENCE_RESETUP: return SequenceResetup(in, out);
    case PF_Cmd_SEQUENCE_SETDOWN:
        if (in->sequence_data) in->utils->host_dispose_handle(in->sequence_data);
        out->sequence_data = nullptr;
        return PF_Err_NONE;
    case PF_Cmd_SMART_PRE_RENDER: {
        auto* pre = static_cast<PF_PreRenderExtra*>(extra);
        PF_CheckoutResult result{}, matte{};
        PF_Err err = pre->cb->checkout_layer(in->effect_ref, kInput, kInputCheckout, &pre->input->output_request,
                                             in->current_time, in->time_step, in->time_scale, &result);
        err = err ? err : pre->cb->checkout_layer(in->effect_ref, kMatte, kMatteCheckout, &pre->input->output_request,
                                                  in->current_time, in->time_step, in->time_scale, &matte);
        pre->output->result_rect = result.result_rect;
        pre->output->max_result_rect = result.max_result_rect;
        return err;
    }
    case PF_Cmd_SMART_RENDER: return SmartRender(in, out, static_cast<PF_SmartRenderExtra*>(extra));
    case PF_Cmd_EVENT: return PresetHeaderClick(in, out, params, static_cast<PF_EventExtra*>(extra));
    case PF_Cmd_USER_CHANGED_PARAM: return UserChangedParam(params, static_cast<PF_UserChangedParamExtra*>(extra));
    default: return PF_Err_NONE;
    }
}
