// A module compiled into the test: each command runs the handler a test installs, so a test
// can make the module behave well or badly and see what the host did about it.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "aesdk/aesdk.h"

namespace testhost_test {

struct Call {
    PF_InData* mIn;
    PF_OutData* mOut;
    PF_ParamDef** mParams;
    PF_LayerDef* mOutput;
    void* mExtra;
};

using Handler = std::function<PF_Err(Call&)>;

// One scripted module per test: the constructor installs it, the destructor removes it.
class ScriptedModule {
public:
    ScriptedModule();
    ~ScriptedModule();

    void On(PF_Cmd cmd, Handler handler);
    // Commands in the order they arrived, with their filter identifiers and threads.
    std::vector<PF_Cmd> Commands() const;
    std::vector<std::thread::id> Threads() const;

    static PF_Err Entry(uint32_t filterId, PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                        PF_ParamDef* params[], PF_LayerDef* output, void* extra);

private:
    mutable std::mutex mMutex;
    std::map<PF_Cmd, Handler> mHandlers;
    std::vector<PF_Cmd> mCommands;
    std::vector<std::thread::id> mThreads;
};

// Declares a fixed slider (16.16 values) the way a module fills the record.
PF_ParamDef FixedSlider(const char* name, double min, double max, double dephault);
PF_ParamDef Popup(const char* name, const char* items, int16_t count, int16_t dephault);
PF_ParamDef Checkbox(const char* name, bool dephault);
PF_ParamDef LayerParam(const char* name);

} // namespace testhost_test
