// Sends host commands to the module for one effect and applies what it answers (sequence
// handle, parameter count, flags, messages, changed parameter values). A dispatcher is used
// by one host thread at a time; give each host thread its own.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "aesdk/pf_arb.h"
#include "aesdk/pf_data.h"
#include "aesdk/pf_event.h"
#include "aesdk/pf_smart.h"
#include "testhost/OwnedWorld.h"

namespace testhost {

class Effect;
class SmartSession;

class Dispatcher {
public:
    explicit Dispatcher(Effect& effect);

    // The time the next commands carry (effect time units); the effect's current time at
    // construction.
    void SetTime(int32_t time) { mTime = time; }
    int32_t Time() const { return mTime; }

    // One command with the host's records. The answer of the last command stays in LastOut.
    PF_Err Send(PF_Cmd cmd, void* extra = nullptr, PF_LayerDef* output = nullptr,
                SmartSession* smart = nullptr);
    const PF_OutData& LastOut() const { return mLastOut; }

    PF_Err About();
    PF_Err GlobalSetup();
    PF_Err ParamsSetup();
    PF_Err SequenceSetup();
    PF_Err SequenceResetup();
    PF_Err SequenceFlatten();
    PF_Err SequenceSetdown();
    PF_Err GlobalSetdown();
    PF_Err DoDialog();
    PF_Err QueryDynamicFlags();
    PF_Err UserChangedParam(PF_ParamIndex index);
    PF_Err UpdateParamsUI();
    PF_Err Event(PF_EventExtra& event);
    PF_Err Arbitrary(PF_ArbParamsExtra& request);

    // GLOBAL_SETUP, PARAMS_SETUP, SEQUENCE_SETUP; stops at the first error.
    PF_Err Setup();
    // The arbitrary-data values go back to the module (DISPOSE_FUNC), then SEQUENCE_SETDOWN
    // and GLOBAL_SETDOWN (both sent even when the first fails).
    PF_Err Teardown();

    // A project save: SEQUENCE_FLATTEN, then the bytes of the flat sequence data (a host
    // handle; anything else answers PF_Err_BAD_CALLBACK_PARAM).
    PF_Err SaveSequence(std::vector<char>* bytes);
    // A project load: the bytes become the sequence data in a new host handle and the
    // module gets SEQUENCE_RESETUP. Who disposes of the flat handle is the module's part.
    PF_Err LoadSequence(const std::vector<char>& bytes);

    // One frame at time, smart or legacy as the host profile says.
    PF_Err Render(int32_t time, OwnedWorld* output);
    // FRAME_SETUP, RENDER into an output of the size the module answered, FRAME_SETDOWN.
    PF_Err RenderLegacy(int32_t time, OwnedWorld* output);
    // SMART_PRE_RENDER for request (none: the whole layer), SMART_RENDER into an output of
    // the answered result rectangle; then the host releases the layers and pre-render data.
    PF_Err RenderSmart(int32_t time, OwnedWorld* output, std::optional<PF_LRect> request = {});

private:
    void FillInData(PF_InData& in) const;
    void Apply(PF_Cmd cmd, const PF_OutData& out, PF_ParamDef* const* params, int count);
    // Once no command is in progress: the defaults of arbitrary data become values after
    // PARAMS_SETUP, and handles nothing holds any more go back to the module.
    void FinishArbitrary(PF_Cmd cmd, PF_Err err);

    Effect& mEffect;
    int32_t mTime;
    PF_OutData mLastOut{};
};

} // namespace testhost
