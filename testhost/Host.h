// The test host: one module's entry points, the services every effect instance shares
// (handles, worlds, suites, the user's abort script) and the reports of what went wrong.
// Commands are sent through a Dispatcher; several host threads may send at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "aesdk/pf_callbacks.h"
#include "aesdk/pf_suites.h"
#include "testhost/AbortScript.h"
#include "testhost/Effect.h"
#include "testhost/HandleTable.h"
#include "testhost/HostLog.h"
#include "testhost/HostProfile.h"
#include "testhost/LayerRenderCache.h"
#include "testhost/ModuleLoader.h"
#include "testhost/Problems.h"
#include "testhost/Scene.h"
#include "testhost/SuiteRegistry.h"
#include "testhost/WorldAllocator.h"

namespace testhost {

class Host {
public:
    explicit Host(HostProfile profile = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const HostProfile& Profile() const { return mProfile; }
    ProblemLog& Problems() { return mProblems; }
    HandleTable& Handles() { return mHandles; }
    WorldAllocator& Worlds() { return mWorlds; }
    // The layer renders kept between checkouts (off unless turned on).
    LayerRenderCache& LayerRenders() { return mLayerRenders; }
    SuiteRegistry& Suites() { return mSuites; }
    AbortScript& Abort() { return mAbort; }
    HostLog& Log() { return mLog; }

    // The module whose entry points the commands go to; it must outlive the host's use.
    void UseModule(const LoadedModule& module);
    const EntryPoints& Entries() const { return mEntries; }

    // The layers around the effects: the composition is the scene's layers, then the effects'.
    Scene& GetScene() { return mScene; }
    const Scene& GetScene() const { return mScene; }

    Effect& AddEffect(uint32_t filterId);
    int32_t EffectCount() const;
    Effect* EffectAt(int32_t index) const; // null outside 0...count-1

    // The module's global data per filter identifier.
    PF_Handle GlobalData(uint32_t filterId) const;
    void SetGlobalData(uint32_t filterId, PF_Handle handle);

    // Called inside checkout_param and a smart checkout_layer once the answer is ready, so a
    // test can re-enter the module (a nested render) on this thread or on a second one.
    using CheckoutHook = std::function<void(Effect& effect, PF_ParamIndex index, int32_t time)>;
    void SetCheckoutHook(CheckoutHook hook);
    void RunCheckoutHook(Effect& effect, PF_ParamIndex index, int32_t time);

    // The parameter checkouts of checkout_param as the module asked for them: the time and
    // the checkout time step (the span of the host's motion blur; 0 for none) in the effect's
    // units, and the size of the layer handed over (0 x 0 for no layer). Recorded only while
    // switched on; switching on clears the record.
    struct ParamCheckout {
        PF_ParamIndex index;
        int32_t time;
        int32_t timeStep;
        int32_t width;
        int32_t height;
    };
    void RecordParamCheckouts(bool on);
    void RecordParamCheckout(const ParamCheckout& checkout);
    std::vector<ParamCheckout> ParamCheckouts() const;

    // Report suites acquired and not released within a command (off by default: some of
    // the suite's code keeps what it acquires).
    void SetRequireBalancedSuites(bool on) { mRequireBalancedSuites = on; }
    bool RequireBalancedSuites() const { return mRequireBalancedSuites; }

    // Answers of the application suite.
    void SetBackgroundColor(PF_App_Color colour);
    PF_App_Color BackgroundColor() const;
    // The colour picker's answer; without one it reports a cancel.
    void SetColorPickerAnswer(std::optional<PF_PixelFloat> answer);
    std::optional<PF_PixelFloat> ColorPickerAnswer() const;
    // The title the module last gave the colour picker ("" before any call).
    void RecordColorPickerTitle(const char* title);
    std::string LastColorPickerTitle() const;
    AEGP_PluginID RegisterPlugin();

    // The utility callbacks as this host's profile offers them.
    PF_UtilCallbacks* UtilCallbacks() { return &mUtilCallbacks; }

    // Reports every live handle and world as leaked and frees them. Call after global
    // setdown.
    void CheckLeaks();

    // Commands in progress on any thread; unlocked handles move only when none is.
    void CommandStarted();
    void CommandEnded();
    bool CommandsInProgress() const { return mActiveCommands.load() != 0; }

    static void ReportToAllLive(Problem kind, const std::string& detail);
    // Some live host (the first made), for callbacks that name none.
    static Host* AnyLive();
    static bool IsLive(const Host* host);
    // The live effect behind an effect_ref (or a layer handle), or null.
    static Effect* FindEffect(const void* ref);
    // Runs work on a new thread and waits for it: a second host thread.
    static void RunOnSecondThread(const std::function<void()>& work);

private:
    HostProfile mProfile;
    ProblemLog mProblems;
    HandleTable mHandles;
    WorldAllocator mWorlds;
    LayerRenderCache mLayerRenders{mWorlds};
    SuiteRegistry mSuites;
    AbortScript mAbort;
    HostLog mLog;
    EntryPoints mEntries;
    PF_UtilCallbacks mUtilCallbacks{};
    std::atomic<bool> mRequireBalancedSuites{false};
    std::atomic<int> mActiveCommands{0};

    mutable std::mutex mMutex;
    std::deque<std::unique_ptr<Effect>> mEffects;
    std::map<uint32_t, PF_Handle> mGlobalData;
    CheckoutHook mCheckoutHook;
    bool mRecordCheckouts = false;
    std::vector<ParamCheckout> mParamCheckouts;
    PF_App_Color mBackground{0, 0, 0};
    std::optional<PF_PixelFloat> mPickerAnswer;
    std::string mPickerTitle;
    AEGP_PluginID mNextPluginId = 1000;
    Scene mScene{*this};
};

} // namespace testhost
