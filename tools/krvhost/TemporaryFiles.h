// The temporary files krvhost writes beside their targets (".krvhost-<pid>-<name>") and renames
// when complete. Each is registered while it may exist, so that a second stop signal, which
// ends the process at once, can remove every one in flight from its handler.
#pragma once

#include <string>

namespace krvhost {

// ".krvhost-<pid>-<name>" in target's folder.
std::string TemporaryPath(const std::string& target);

class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target);
    ~TemporaryFile(); // removes the file unless Commit() renamed it
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return mPath; }
    // Renames the file onto its target; false with errno set when that fails.
    bool Commit();

private:
    std::string mTarget;
    std::string mPath;
    int mSlot = -1; // -1: the path did not fit a slot and is not registered
    bool mCommitted = false;
};

// Unlinks every registered temporary file. Async-signal-safe: it reads only lock-free atomics
// and paths copied before the signal.
void RemoveTemporaryFiles();

} // namespace krvhost
