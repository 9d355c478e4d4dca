#include "testhost/HostLog.h"

namespace testhost {

void HostLog::AddCommand(CommandRecord record)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCommands.push_back(std::move(record));
}

void HostLog::AddMessage(std::string message)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMessages.push_back(std::move(message));
}

void HostLog::AddUndoGroup(std::string event)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mUndoGroups.push_back(std::move(event));
}

void HostLog::AddUiUpdate(PF_ParamIndex index)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mUiUpdates.push_back(index);
}

void HostLog::AddInvalidation()
{
    std::lock_guard<std::mutex> lock(mMutex);
    ++mInvalidations;
}

std::vector<CommandRecord> HostLog::Commands() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCommands;
}

std::vector<PF_Cmd> HostLog::CommandSequence() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<PF_Cmd> sequence;
    for (const CommandRecord& record : mCommands) {
        sequence.push_back(record.mCmd);
    }
    return sequence;
}

std::vector<std::string> HostLog::Messages() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mMessages;
}

std::vector<std::string> HostLog::UndoGroups() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mUndoGroups;
}

std::vector<PF_ParamIndex> HostLog::UiUpdates() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mUiUpdates;
}

int64_t HostLog::Invalidations() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mInvalidations;
}

} // namespace testhost
