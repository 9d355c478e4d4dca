// What the host saw: every command sent with its answer, and the requests the module made
// of the host's services (messages, undo groups, redraws, parameter UI changes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "aesdk/pf_types.h"
#include "testhost/CallbackCounts.h"

namespace testhost {

struct CommandRecord {
    uint32_t mFilterId = 0;
    PF_Cmd mCmd = 0;
    PF_Err mResult = 0;
    PF_OutFlags mOutFlags = 0;
    PF_OutFlags2 mOutFlags2 = 0;
    std::string mReturnMsg;
    std::thread::id mThread;
    // Callbacks made while the command ran on its thread (nested commands count their own).
    CallbackCounts mCounts;
};

class HostLog {
public:
    // Keep only the latest n records of each kind (0, the default: keep all), so a host that
    // runs for long does not grow; the oldest go first.
    void SetLimit(std::size_t n);

    void AddCommand(CommandRecord record);
    void AddMessage(std::string message); // return_msg texts and reported info
    void AddUndoGroup(std::string event); // "start NAME" / "end"
    void AddUiUpdate(PF_ParamIndex index);
    void AddInvalidation();

    std::vector<CommandRecord> Commands() const;
    std::vector<PF_Cmd> CommandSequence() const;
    std::vector<std::string> Messages() const;
    std::vector<std::string> UndoGroups() const;
    std::vector<PF_ParamIndex> UiUpdates() const;
    int64_t Invalidations() const;
    // The messages logged since the last call, removed from the log.
    std::vector<std::string> TakeMessages();

private:
    template <typename T>
    void Append(std::deque<T>& list, T value); // caller holds mMutex


    mutable std::mutex mMutex;
    std::size_t mLimit = 0;
    std::deque<CommandRecord> mCommands;
    std::deque<std::string> mMessages;
    std::deque<std::string> mUndoGroups;
    std::deque<PF_ParamIndex> mUiUpdates;
    int64_t mInvalidations = 0;
};

} // namespace testhost
