// Loading a module the way a host does (dlopen with RTLD_NOW | RTLD_LOCAL) and finding its
// entry points, or wrapping an entry function compiled into the test itself.
#pragma once

#include <memory>
#include <string>

#include "aesdk/pf_data.h"

namespace testhost {

// The entry points of one module. AEMultifilterEntry is the one the host drives; AEmain and
// main are found when present.
struct EntryPoints {
    PF_MultiFilterEntryFunc mMultiFilter = nullptr;
    PF_EntryFunc mMain = nullptr;
    PF_EntryFunc mMainAlias = nullptr;
};

class LoadedModule {
public:
    // Loads path. On failure the module is not loaded (IsLoaded false) and Error() says why;
    // a library without AEMultifilterEntry loads but reports that entry as missing.
    explicit LoadedModule(const std::string& path);
    // keepMapped: the code and data stay mapped after the unload (RTLD_NODELETE), so what the
    // module keeps for the process's life stays reachable until the process ends.
    LoadedModule(const std::string& path, bool keepMapped);
    // An entry compiled into the calling program.
    explicit LoadedModule(PF_MultiFilterEntryFunc entry, PF_EntryFunc main = nullptr);
    ~LoadedModule(); // dlclose
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool IsLoaded() const { return mLibrary != nullptr || mInProcess; }
    // Loaded and AEMultifilterEntry found.
    bool IsUsable() const { return IsLoaded() && mEntries.mMultiFilter != nullptr; }
    const EntryPoints& Entries() const { return mEntries; }
    const std::string& Error() const { return mError; }
    const std::string& Path() const { return mPath; }

private:
    void* mLibrary = nullptr;
    bool mInProcess = false;
    EntryPoints mEntries;
    std::string mPath;
    std::string mError;
};

} // namespace testhost
