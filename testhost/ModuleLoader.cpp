/*
 * Opens a shared library, looks up its entry points and unloads it on destruction, or wraps
 * functions of the running program. Failures do not throw; they leave a text in mError.
 */
#include "testhost/ModuleLoader.h"

#include <dlfcn.h>

namespace testhost {

namespace {

template <typename Function>
Function Find(void* library, const char* name)
{
    // Looked up in this library only: the module also exports "main", which a global lookup
    // would find in the host program.
    return reinterpret_cast<Function>(dlsym(library, name));
}

} // namespace

LoadedModule::LoadedModule(const std::string& path) : LoadedModule(path, false) {}

LoadedModule::LoadedModule(const std::string& path, bool keepMapped) : mPath(path)
{
    mLibrary = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | (keepMapped ? RTLD_NODELETE : 0));
    if (mLibrary == nullptr) {
        // dlerror may return null, and its text can be overwritten by later calls, so it is copied
        // into mError at once.
        const char* why = dlerror();
        mError = "cannot load " + path + ": " + (why != nullptr ? why : "unknown error");
        return;
    }
    mEntries.mMultiFilter = Find<PF_MultiFilterEntryFunc>(mLibrary, PF_ENTRY_MULTIFILTER);
    mEntries.mMain = Find<PF_EntryFunc>(mLibrary, PF_ENTRY_MAIN);
    mEntries.mMainAlias = Find<PF_EntryFunc>(mLibrary, PF_ENTRY_MAIN_ALIAS);
    std::string missing;
    for (auto [found, name] : {std::pair{mEntries.mMultiFilter != nullptr, PF_ENTRY_MULTIFILTER},
                               std::pair{mEntries.mMain != nullptr, PF_ENTRY_MAIN},
                               std::pair{mEntries.mMainAlias != nullptr, PF_ENTRY_MAIN_ALIAS}}) {
        if (!found) {
            missing += missing.empty() ? name : std::string(", ") + name;
        }
    }
    // The library stays open here. If only the second and third names are missing, mError lists
    // both, yet IsUsable is still true, as it looks at mMultiFilter alone.
    if (!missing.empty()) {
        mError = path + " lacks the entry points " + missing;
    }
}

LoadedModule::LoadedModule(PF_MultiFilterEntryFunc entry, PF_EntryFunc main)
    : mInProcess(true), mPath("(in process)")
{
    mEntries.mMultiFilter = entry;
    mEntries.mMain = main;
    mEntries.mMainAlias = main;
    // IsLoaded is true even then, but IsUsable is false.
    if (entry == nullptr) {
        mError = "no entry function given";
    }
}

LoadedModule::~LoadedModule()
{
    // Entry pointers copied from Entries must not be called after this unless the module was kept
    // mapped.
    if (mLibrary != nullptr) {
        dlclose(mLibrary);
    }
}

} // namespace testhost
