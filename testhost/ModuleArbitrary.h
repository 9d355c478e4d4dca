// The arbitrary-data callbacks of an effect's module, asked by the host for the values it
// owns: each request is one PF_Cmd_ARBITRARY_CALLBACK for the effect.
#pragma once

#include "aesdk/pf_arb.h"
#include "testhost/ParamStore.h"

namespace testhost {

class Effect;

class ModuleArbitrary : public ArbitraryHandler {
public:
    explicit ModuleArbitrary(Effect& effect) : mEffect(effect) {}

    PF_Err Copy(int index, PF_ArbitraryH source, PF_ArbitraryH* result) override;
    PF_Err Interpolate(int index, PF_ArbitraryH left, PF_ArbitraryH right, double t,
                       PF_ArbitraryH* result) override;
    PF_Err Compare(int index, PF_ArbitraryH a, PF_ArbitraryH b, int32_t* result) override;
    PF_Err Dispose(int index, PF_ArbitraryH value) override;

private:
    PF_Err Send(int index, PF_ArbParamsExtra& request);

    Effect& mEffect;
};

} // namespace testhost
