#include "tools/krvhost/FrameWriter.h"

namespace krvhost {

FrameWriter::FrameWriter(std::function<void(OutputImage&&)> sink, int threads, std::size_t maxInFlight)
    : mSink(std::move(sink)), mMaxInFlight(std::max<std::size_t>(maxInFlight, 1))
{
    for (int i = 0; i < (mSink ? 1 : std::max(threads, 1)); ++i) {
        mThreads.emplace_back([this] { Work(); });
    }
}

FrameWriter::~FrameWriter()
{
    Drain();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mChanged.notify_all();
    for (std::thread& thread : mThreads) {
        thread.join();
    }
}

void FrameWriter::Submit(FinishedFrame frame)
{
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait(lock, [this] { return mQueue.size() + mBusy < mMaxInFlight; });
    mQueue.push_back(std::move(frame));
    mChanged.notify_all();
}

void FrameWriter::Drain()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait(lock, [this] { return mQueue.empty() && mBusy == 0; });
}

std::string FrameWriter::Error() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mError;
}

std::vector<std::string> FrameWriter::Written() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mWritten;
}

void FrameWriter::Work()
{
    std::unique_lock<std::mutex> lock(mMutex);
    while (true) {
        mChanged.wait(lock, [this] { return mStopping || !mQueue.empty(); });
        if (mQueue.empty()) {
            return; // stopping
        }
        FinishedFrame job = std::move(mQueue.front());
        mQueue.pop_front();
        ++mBusy;
        lock.unlock();
        ConvertFromWorld(job.mWorld.World(), job.mWorld.Rect(), job.mWidth, job.mHeight, &job.mImage);
        job.mWorld.Release();
        std::string error;
        bool written = true;
        if (mSink) {
            mSink(std::move(job.mImage));
        } else {
            written = WriteImage(job.mPath, job.mImage, &error);
        }
        lock.lock();
        --mBusy;
        if (written && !mSink) {
            mWritten.push_back(job.mPath);
        } else if (mError.empty()) {
            mError = error;
        }
        mChanged.notify_all();
    }
}

} // namespace krvhost
