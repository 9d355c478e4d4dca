/*
 * Holds the services and state that one module's effects share, and keeps a process-wide directory
 * of live hosts and effects. Constructing a host and AddEffect enter pointers there, the
 * destructor takes them out, and the static lookups let a callback check a bare pointer against
 * it. A host's effects, global data and scripted answers are guarded by its own mMutex, the
 * directory by a separate lock. Where both are needed, mMutex is taken first; the opposite order
 * could deadlock with AddEffect.
 */
#include "testhost/Host.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "testhost/Callbacks.h"

namespace testhost {

namespace {

// Live hosts and effects of the process, so callbacks can check the pointers they get.
struct Directory {
    std::mutex mMutex;
    // In order of construction, which AnyLive relies on. Neither list owns what it points to.
    std::vector<Host*> mHosts;
    std::vector<const Effect*> mEffects;
};

Directory& TheDirectory()
{
    static Directory* sDirectory = new Directory; // outlives every host
    return *sDirectory;
}

} // namespace

Host::Host(HostProfile profile)
    : mProfile(profile), mHandles(mProblems), mWorlds(mProblems),
      mUtilCallbacks(MakeUtilCallbacks(mProfile))
{
    OfferDefaultSuites(mSuites);
    // Registration comes last, so other threads can find this host only once its members and
    // suites are set up.
    Directory& directory = TheDirectory();
    std::lock_guard<std::mutex> lock(directory.mMutex);
    directory.mHosts.push_back(this);
}

Host::~Host()
{
    Directory& directory = TheDirectory();
    std::lock_guard<std::mutex> lock(directory.mMutex);
    // The body runs before the members are destroyed, so lookups stop finding the host and its
    // effects while they still exist.
    std::erase(directory.mHosts, this);
    for (const auto& effect : mEffects) {
        std::erase(directory.mEffects, effect.get());
    }
}

void Host::UseModule(const LoadedModule& module)
{
    mEntries = module.Entries();
}

Effect& Host::AddEffect(uint32_t filterId)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The size is read before the deque grows, so effects are numbered 1, 2, 3 while EffectAt
    // counts from 0. The constructor of Effect runs with mMutex held and must not call a Host
    // method that locks it.
    auto& effect = mEffects.emplace_back(
        std::make_unique<Effect>(*this, filterId, static_cast<int32_t>(mEffects.size()) + 1));
    Directory& directory = TheDirectory();
    std::lock_guard<std::mutex> directoryLock(directory.mMutex);
    directory.mEffects.push_back(effect.get());
    return *effect;
}

int32_t Host::EffectCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int32_t>(mEffects.size());
}

Effect* Host::EffectAt(int32_t index) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (index < 0 || index >= static_cast<int32_t>(mEffects.size())) {
        return nullptr;
    }
    return mEffects[static_cast<std::size_t>(index)].get();
}

PF_Handle Host::GlobalData(uint32_t filterId) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mGlobalData.find(filterId);
    return found == mGlobalData.end() ? nullptr : found->second;
}

void Host::SetGlobalData(uint32_t filterId, PF_Handle handle)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Replaces an earlier handle without disposing it; that stays with the caller.
    mGlobalData[filterId] = handle;
}

void Host::SetCheckoutHook(CheckoutHook hook)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCheckoutHook = std::move(hook);
}

void Host::RunCheckoutHook(Effect& effect, PF_ParamIndex index, int32_t time)
{
    // The hook is copied under the lock and called outside it, because it may re-enter the module
    // and so reach host methods that lock mMutex. The copy also survives a SetCheckoutHook made
    // meanwhile.
    CheckoutHook hook;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        hook = mCheckoutHook;
    }
    if (hook) {
        hook(effect, index, time);
    }
}

void Host::RecordParamCheckouts(bool on)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRecordCheckouts = on;
    // Switching off empties the record too, so read ParamCheckouts first.
    mParamCheckouts.clear();
}

void Host::RecordParamCheckout(const ParamCheckout& checkout)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mRecordCheckouts) {
        mParamCheckouts.push_back(checkout);
    }
}

std::vector<Host::ParamCheckout> Host::ParamCheckouts() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mParamCheckouts;
}

void Host::SetBackgroundColor(PF_App_Color colour)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mBackground = colour;
}

PF_App_Color Host::BackgroundColor() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mBackground;
}

void Host::SetColorPickerAnswer(std::optional<PF_PixelFloat> answer)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mPickerAnswer = answer;
}

std::optional<PF_PixelFloat> Host::ColorPickerAnswer() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPickerAnswer;
}

void Host::RecordColorPickerTitle(const char* title)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mPickerTitle = title != nullptr ? title : "";
}

std::string Host::LastColorPickerTitle() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPickerTitle;
}

AEGP_PluginID Host::RegisterPlugin()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The first caller gets 1000, the next 1001.
    return mNextPluginId++;
}

void Host::CheckLeaks()
{
    mHandles.ReportLeaks();
    // The cache is built on mWorlds, so it is emptied before the worlds are checked; renders it
    // keeps on purpose should not count as leaks.
    mLayerRenders.Clear();
    mWorlds.ReportLeaks();
}

void Host::CommandStarted()
{
    ++mActiveCommands;
}

void Host::CommandEnded()
{
    // With a nested command the count goes 1, 2, 1, 0, and only the last step moves handles, so an
    // outer command keeps its data pointers.
    if (--mActiveCommands == 0 && mProfile.mMoveUnlockedHandles) {
        mHandles.MoveUnlocked();
    }
}

void Host::ReportToAllLive(Problem kind, const std::string& detail)
{
    Directory& directory = TheDirectory();
    std::lock_guard<std::mutex> lock(directory.mMutex);
    // The directory stays locked throughout, so no host can finish its destructor during the loop.
    // Report must therefore not call back into the directory's lookups.
    for (Host* host : directory.mHosts) {
        host->Problems().Report(kind, detail);
    }
}

Host* Host::AnyLive()
{
    Directory& directory = TheDirectory();
    std::lock_guard<std::mutex> lock(directory.mMutex);
    return directory.mHosts.empty() ? nullptr : directory.mHosts.front();
}

bool Host::IsLive(const Host* host)
{
    Directory& directory = TheDirectory();
    std::lock_guard<std::mutex> lock(directory.mMutex);
    // Only addresses are compared, so a pointer to a destroyed host can be passed.
    return std::find(directory.mHosts.begin(), directory.mHosts.end(), host) !=
           directory.mHosts.end();
}

Effect* Host::FindEffect(const void* ref)
{
    Directory& directory = TheDirectory();
    std::lock_guard<std::mutex> lock(directory.mMutex);
    auto found = std::find(directory.mEffects.begin(), directory.mEffects.end(), ref);
    // The cast is sound because AddEffect creates the effects as non-const objects.
    return found == directory.mEffects.end() ? nullptr : const_cast<Effect*>(*found);
}

void Host::RunOnSecondThread(const std::function<void()>& work)
{
    // The caller blocks until work returns, so it must not hold a lock that work needs. An
    // exception that escapes work ends the process.
    std::thread thread(work);
    thread.join();
}

} // namespace testhost
