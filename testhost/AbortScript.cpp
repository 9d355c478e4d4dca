#include "testhost/AbortScript.h"

namespace testhost {

void AbortScript::Never()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMode = Mode::Never;
}

void AbortScript::FromCall(int64_t n)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMode = Mode::From;
    mTrigger = mChecks + n;
}

void AbortScript::AtCall(int64_t n)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMode = Mode::At;
    mTrigger = mChecks + n;
}

bool AbortScript::NextAnswer()
{
    ++mChecks;
    switch (mMode) {
    case Mode::Never: return false;
    case Mode::From: return mChecks >= mTrigger;
    case Mode::At: return mChecks == mTrigger;
    }
    return false;
}

bool AbortScript::CheckAbort()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return NextAnswer();
}

bool AbortScript::ReportProgress(int32_t current, int32_t total)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mProgress.emplace_back(current, total);
    return NextAnswer();
}

int64_t AbortScript::Checks() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mChecks;
}

std::vector<std::pair<int32_t, int32_t>> AbortScript::Progress() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mProgress;
}

} // namespace testhost
