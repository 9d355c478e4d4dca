// "PF Param Utils Suite": parameter UI changes and the snapshot of parameter values.
#include <cstring>

#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/Suites.h"

namespace testhost {

namespace {

// FNV-1a over every parameter's value record at the effect's current time.
void Snapshot(Effect& effect, PF_State* state)
{
    // Only non-layer values enter the hash; the parameter count is kept apart, in the second word
    // of the state.
    uint64_t hash = 1469598103934665603ull;
    const int count = effect.Params().Count();
    for (int i = 0; i < count; ++i) {
        const PF_ParamDef record = effect.Params().ValueAt(i, effect.Settings().mCurrentTime);
        if (record.param_type == PF_Param_LAYER) {
            continue; // a layer's value is its choice, not pixels
        }
        // The full union is hashed, including bytes the parameter's own type does not use, so two
        // equal values match only if ValueAt fills those bytes the same way each time.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&record.u);
        for (std::size_t b = 0; b < sizeof record.u; ++b) {
            hash = (hash ^ bytes[b]) * 1099511628211ull;
        }
    }
    // Clearing the whole struct first gives the words not set here a fixed value; HasParamChanged
    // compares all of its bytes.
    std::memset(state, 0, sizeof *state);
    state->words[0] = hash;
    state->words[1] = static_cast<uint64_t>(count);
}

PF_Err UpdateParamUI(PF_ProgPtr ref, PF_ParamIndex index, const PF_ParamDef* param)
{
    Effect* effect = EnterEffectCallback(ref, "PF_UpdateParamUI", nullptr);
    if (effect == nullptr || param == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // An update the parameter store turns down answers an error and leaves no entry in the host's
    // log.
    if (!effect->Params().UpdateUI(index, *param)) {
        return PF_Err_INVALID_INDEX;
    }
    effect->GetHost().Log().AddUiUpdate(index);
    return PF_Err_NONE;
}

PF_Err GetCurrentState(PF_ProgPtr ref, PF_State* state)
{
    Effect* effect = EnterEffectCallback(ref, "PF_GetCurrentState", nullptr);
    if (effect == nullptr || state == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    Snapshot(*effect, state);
    return PF_Err_NONE;
}

// Takes a fresh snapshot and compares it with the caller's. The index is not used: the answer
// covers the effect as a whole, so a changed slider also answers 1 when asked about another
// parameter.
PF_Err HasParamChanged(PF_ProgPtr ref, const PF_State* state, PF_ParamIndex, PF_Boolean* changed)
{
    Effect* effect = EnterEffectCallback(ref, "PF_HasParamChanged", nullptr);
    if (effect == nullptr || state == nullptr || changed == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    PF_State now;
    Snapshot(*effect, &now);
    *changed = std::memcmp(&now, state, sizeof now) != 0 ? 1 : 0;
    return PF_Err_NONE;
}

} // namespace

const PF_ParamUtilsSuite1* ParamUtilsSuite()
{
    // The entries follow the field order of PF_ParamUtilsSuite1. The table is static, so the
    // pointer handed out stays valid after the call.
    static const PF_ParamUtilsSuite1 sSuite = {UpdateParamUI, GetCurrentState, HasParamChanged};
    return &sSuite;
}

} // namespace testhost
