/*
 * Passes each command the host sends to the handler a test installed for it, and keeps a record of
 * commands and calling threads. The entry point is static, so it finds the current module through
 * a file-level pointer that the constructor sets and the destructor clears; a module must exist
 * before the host sends its first command. One mutex guards the handlers and both records. The
 * helpers at the end build zeroed parameter records with matching default and current values.
 */
#include "ScriptedModule.h"

#include <cstring>

#include "testhost/ParamStore.h"

namespace testhost_test {

namespace {

// There is one slot, so modules must not overlap: a second one would take over the commands, and
// whichever is destroyed first clears the pointer.
ScriptedModule* gModule = nullptr;

PF_ParamDef Named(const char* name, PF_ParamType type)
{
    PF_ParamDef def{};
    def.param_type = type;
    // At most size - 1 characters are copied into a zeroed record, so a long name is cut but still
    // ends in a zero.
    std::strncpy(def.name, name, sizeof def.name - 1);
    return def;
}

} // namespace

ScriptedModule::ScriptedModule()
{
    gModule = this;
}

ScriptedModule::~ScriptedModule()
{
    gModule = nullptr;
}

void ScriptedModule::On(PF_Cmd cmd, Handler handler)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // A later handler for the same command replaces the earlier one.
    mHandlers[cmd] = std::move(handler);
}

std::vector<PF_Cmd> ScriptedModule::Commands() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCommands;
}

std::vector<std::thread::id> ScriptedModule::Threads() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mThreads;
}

PF_Err ScriptedModule::Entry(uint32_t, PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                             PF_ParamDef* params[], PF_LayerDef* output, void* extra)
{
    ScriptedModule* module = gModule;
    if (module == nullptr) {
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    // The handler is copied under the lock and called after it is released. A handler may cause a
    // nested render that enters here again on the same thread, and std::mutex would deadlock if it
    // were still held.
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(module->mMutex);
        module->mCommands.push_back(cmd);
        module->mThreads.push_back(std::this_thread::get_id());
        auto found = module->mHandlers.find(cmd);
        if (found != module->mHandlers.end()) {
            handler = found->second;
        }
    }
    Call call{in, out, params, output, extra};
    return handler ? handler(call) : PF_Err_NONE;
}

PF_ParamDef FixedSlider(const char* name, double min, double max, double dephault)
{
    PF_ParamDef def = Named(name, PF_Param_FIX_SLIDER);
    def.u.fd.valid_min = def.u.fd.slider_min = testhost::ToFixed(min);
    def.u.fd.valid_max = def.u.fd.slider_max = testhost::ToFixed(max);
    def.u.fd.value = def.u.fd.dephault = testhost::ToFixed(dephault);
    return def;
}

PF_ParamDef Popup(const char* name, const char* items, int16_t count, int16_t dephault)
{
    PF_ParamDef def = Named(name, PF_Param_POPUP);
    // Only the pointer is stored, so the caller's string must live until the host has copied it.
    def.u.pd.namesptr = items;
    def.u.pd.num_choices = count;
    def.u.pd.value = def.u.pd.dephault = dephault;
    return def;
}

PF_ParamDef Checkbox(const char* name, bool dephault)
{
    PF_ParamDef def = Named(name, PF_Param_CHECKBOX);
    def.u.bd.value = def.u.bd.dephault = dephault ? 1 : 0;
    return def;
}

PF_ParamDef LayerParam(const char* name)
{
    return Named(name, PF_Param_LAYER);
}

} // namespace testhost_test
