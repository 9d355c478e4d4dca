// A host with the scripted module loaded and one effect, for tests that need a single
// command or two.
#pragma once

#include <memory>
#include <vector>

#include "ScriptedModule.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"

namespace testhost_test {

struct HostFixture {
    explicit HostFixture(testhost::HostProfile profile = {})
        : mEntry(ScriptedModule::Entry), mHost(profile)
    {
        mHost.UseModule(mEntry);
        mEffect = &mHost.AddEffect(1);
    }

    // Declares params through PARAMS_SETUP, as the module would.
    void Declare(std::vector<PF_ParamDef> defs)
    {
        mModule.On(PF_Cmd_PARAMS_SETUP, [defs](Call& c) mutable -> PF_Err {
            for (PF_ParamDef& def : defs) {
                if (PF_Err err = c.mIn->inter.add_param(c.mIn->effect_ref, -1, &def)) {
                    return err;
                }
            }
            return PF_Err_NONE;
        });
        testhost::Dispatcher(*mEffect).ParamsSetup();
    }

    ScriptedModule mModule;
    testhost::LoadedModule mEntry;
    testhost::Host mHost;
    testhost::Effect* mEffect = nullptr;
};

} // namespace testhost_test
