// One filter instance in a module of one depth, driven as a host drives it: the module loaded
// from the module folder, one test host, one effect, its dispatcher; torn down and checked for
// leaks before the module is unloaded.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"
#include "tools/krvhost/Manifest.h"
#include "tools/krvhost/Options.h"

namespace krvhost {

// The modules keep process-wide registries (the multiprocessing stand-ins' objects) that are
// never freed; their code and data stay mapped after the unload so those stay reachable until
// the process ends instead of reading as leaks. The setdown commands still run first.
inline constexpr bool kKeepModulesMapped = true;

// --modules, else $KRV_MODULE_DIR, else the build tree's module folder.
std::string ModuleFolder(const std::string& option);
std::string ModuleFileName(PF_PixelFormat format);
// The manifest of the folder; Failure (module) when missing or damaged.
Manifest LoadManifest(const std::string& folder);
// The row a filter name means: display name (case-insensitive, "KRV " optional) or identifier.
// Failure (usage) with the closest names.
const ManifestRow& FindFilter(const Manifest& manifest, const std::string& name);

// Set by the signal handlers; every host's abort and progress answer stop while it is set.
std::atomic<bool>& StopFlag();
std::atomic<int>& StopSignal();

class Session {
public:
    // Loads the module (Failure: module) and adds the effect.
    Session(const std::string& folder, PF_PixelFormat format, const ManifestRow& filter);
    ~Session(); // tears down what is still set up

    testhost::Host& Host() { return *mHost; }
    testhost::Effect& Effect() { return *mEffect; }
    testhost::Dispatcher& Dispatcher() { return *mDispatcher; }
    const ManifestRow& Filter() const { return mFilter; }
    PF_OutFlags OutFlags() const { return mOutFlags; }
    PF_OutFlags2 OutFlags2() const { return mOutFlags2; }

    // GLOBAL_SETUP (513: Failure "not served", module) and PARAMS_SETUP.
    void Setup();
    // Keeps commands and the effect's current time on time.
    void SetTime(int32_t time);
    // SEQUENCE_SETDOWN (when set up) and GLOBAL_SETDOWN, then the host's leak check. Returns
    // the host's problems, one line each.
    std::vector<std::string> Teardown();
    void MarkSequenceSetUp() { mSequenceSetUp = true; }

    // The suite's messages since the last call, decoded.
    std::vector<std::string> TakeMessages();
    // Failure (filter) naming err and the suite's text when a command failed or posted an error.
    void Check(PF_Err err, const char* what);

private:
    const ManifestRow mFilter;
    std::unique_ptr<testhost::LoadedModule> mModule;
    std::unique_ptr<testhost::Host> mHost;
    testhost::Effect* mEffect = nullptr;
    std::unique_ptr<testhost::Dispatcher> mDispatcher;
    PF_OutFlags mOutFlags = 0;
    PF_OutFlags2 mOutFlags2 = 0;
    bool mGlobalSetUp = false;
    bool mSequenceSetUp = false;
};

// "4 (out of memory)", "517 (interrupted)"...
std::string DescribeError(PF_Err err);

} // namespace krvhost
