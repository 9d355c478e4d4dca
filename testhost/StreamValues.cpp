/*
 * Converts parameter values between effect records and AEGP stream values, in both directions. The
 * record's param_type picks the field and the scaling, and a type with no stream form answers
 * false. Reading out needs only a change of units, while writing back first brings the number into
 * a form the field can hold: NaN becomes 0, and colours and popup choices are clamped and rounded.
 */
#include "testhost/StreamValues.h"

#include <algorithm>
#include <cmath>

#include "testhost/ParamStore.h"

namespace testhost {

namespace {

// Infinite values saturate in ToFixed; a NaN has no sensible value and counts as 0.
double Finite(double value)
{
    // Needed before clamping too: std::clamp passes a NaN through, and std::lround has no defined
    // result for it.
    return std::isnan(value) ? 0.0 : value;
}

uint8_t ChannelByte(double channel)
{
    channel = Finite(channel);
    // Clamped before scaling so the result fits a byte: 1.7 gives 255, and 0.5 gives 127.5, which
    // rounds up to 128. A byte read out by ToStreamVal comes back unchanged.
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0));
}

int32_t ClampedChoice(double choice, int32_t count)
{
    choice = Finite(choice);
    // Choices count from 1. With 4 choices, 9 becomes 4, 0 becomes 1 and 2.5 rounds to 3. The
    // upper bound is at least 1 because std::clamp requires it not to be below the lower one.
    return static_cast<int32_t>(std::lround(std::clamp(choice, 1.0, double(std::max(count, 1)))));
}

} // namespace

bool ToStreamVal(const PF_ParamDef& record, AEGP_StreamVal& value)
{
    // Cleared before the switch, so the caller gets zeros when the answer is false, and a point or
    // a single number leaves no old data in the other fields.
    value = AEGP_StreamVal{};
    switch (record.param_type) {
    case PF_Param_FIX_SLIDER:
        value.one_d = FromFixed(record.u.fd.value);
        return true;
    case PF_Param_ANGLE:
        value.one_d = FromFixed(record.u.ad.value);
        return true;
    case PF_Param_FLOAT_SLIDER:
        value.one_d = record.u.fs_d.value;
        return true;
    case PF_Param_CHECKBOX:
        value.one_d = record.u.bd.value != 0 ? 1.0 : 0.0;
        return true;
    case PF_Param_POPUP:
        value.one_d = record.u.pd.value;
        return true;
    case PF_Param_COLOR:
        // Bytes 0 to 255 become 0.0 to 1.0; ChannelByte is the way back.
        value.color.alpha = record.u.cd.value.alpha / 255.0;
        value.color.red = record.u.cd.value.red / 255.0;
        value.color.green = record.u.cd.value.green / 255.0;
        value.color.blue = record.u.cd.value.blue / 255.0;
        return true;
    case PF_Param_POINT:
        value.two_d.x = FromFixed(record.u.td.x_value);
        value.two_d.y = FromFixed(record.u.td.y_value);
        return true;
    default:
        return false;
    }
}

// The record must already carry its type, and a popup also its num_choices, since both steer the
// conversion. Only the value fields are written, so the rest of the declaration is kept.
bool FromStreamVal(const AEGP_StreamVal& value, PF_ParamDef& record)
{
    switch (record.param_type) {
    case PF_Param_FIX_SLIDER:
        record.u.fd.value = ToFixed(Finite(value.one_d));
        return true;
    case PF_Param_ANGLE:
        record.u.ad.value = ToFixed(Finite(value.one_d));
        return true;
    case PF_Param_FLOAT_SLIDER:
        record.u.fs_d.value = Finite(value.one_d);
        return true;
    case PF_Param_CHECKBOX:
        // A NaN compares unequal to 0, so without Finite it would tick the box. Other non-zero
        // numbers, such as 0.25, do tick it.
        record.u.bd.value = Finite(value.one_d) != 0.0 ? 1 : 0;
        return true;
    case PF_Param_POPUP:
        record.u.pd.value = ClampedChoice(value.one_d, record.u.pd.num_choices);
        return true;
    case PF_Param_COLOR:
        record.u.cd.value.alpha = ChannelByte(value.color.alpha);
        record.u.cd.value.red = ChannelByte(value.color.red);
        record.u.cd.value.green = ChannelByte(value.color.green);
        record.u.cd.value.blue = ChannelByte(value.color.blue);
        return true;
    case PF_Param_POINT:
        record.u.td.x_value = ToFixed(Finite(value.two_d.x));
        record.u.td.y_value = ToFixed(Finite(value.two_d.y));
        return true;
    default:
        // The record is untouched for a type that has no stream form.
        return false;
    }
}

} // namespace testhost
