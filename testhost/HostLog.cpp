/*
 * Collects what the module did in separate lists, one for each kind of record, plus a counter of
 * invalidations. The Add methods lock mMutex and pass through Append, which enforces the limit;
 * the counter has none. Readers return copies made under the same lock, so their results stay
 * valid while other threads go on logging.
 */
#include "testhost/HostLog.h"

namespace testhost {

void HostLog::SetLimit(std::size_t n)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLimit = n;
    // Zero lifts the limit and leaves the existing records alone.
    if (n == 0) {
        return;
    }
    // Trims at once: with five messages and a limit of 3, the two oldest go. Append relies on
    // this, as it drops no more than one record per call.
    const auto trim = [n](auto& list) {
        while (list.size() > n) {
            list.pop_front();
        }
    };
    trim(mCommands);
    trim(mMessages);
    trim(mUndoGroups);
    trim(mUiUpdates);
}

// Must not lock mMutex itself, since the callers already hold it and it is not recursive.
template <typename T>
void HostLog::Append(std::deque<T>& list, T value)
{
    list.push_back(std::move(value));
    if (mLimit != 0 && list.size() > mLimit) {
        list.pop_front();
    }
}

std::vector<std::string> HostLog::TakeMessages()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Copying and clearing under one lock means that a message added by another thread is either
    // returned here or kept for the next call.
    std::vector<std::string> taken(mMessages.begin(), mMessages.end());
    mMessages.clear();
    return taken;
}

void HostLog::AddCommand(CommandRecord record)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Append(mCommands, std::move(record));
}

void HostLog::AddMessage(std::string message)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Append(mMessages, std::move(message));
}

void HostLog::AddUndoGroup(std::string event)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Append(mUndoGroups, std::move(event));
}

void HostLog::AddUiUpdate(PF_ParamIndex index)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Append(mUiUpdates, index);
}

void HostLog::AddInvalidation()
{
    std::lock_guard<std::mutex> lock(mMutex);
    ++mInvalidations;
}

std::vector<CommandRecord> HostLog::Commands() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return {mCommands.begin(), mCommands.end()};
}

std::vector<PF_Cmd> HostLog::CommandSequence() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<PF_Cmd> sequence;
    // Follows the order of the AddCommand calls and, under a limit, covers only the records still
    // kept.
    for (const CommandRecord& record : mCommands) {
        sequence.push_back(record.mCmd);
    }
    return sequence;
}

std::vector<std::string> HostLog::Messages() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return {mMessages.begin(), mMessages.end()};
}

std::vector<std::string> HostLog::UndoGroups() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return {mUndoGroups.begin(), mUndoGroups.end()};
}

std::vector<PF_ParamIndex> HostLog::UiUpdates() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return {mUiUpdates.begin(), mUiUpdates.end()};
}

int64_t HostLog::Invalidations() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mInvalidations;
}

} // namespace testhost
