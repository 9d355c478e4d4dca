/*
 * Passes finished frames from the submitting thread through a bounded queue to writer threads,
 * which convert each one and hand it to the sink or encode it to its file. One mutex guards the
 * queue, the busy count and the results, and one condition variable wakes submitters, drainers and
 * workers alike. Conversion and writing run outside the lock. A failed frame does not stop the
 * queue: the first error is kept and later frames are still tried.
 */
#include "tools/krvhost/FrameWriter.h"

#include <cstdlib>
#include <new>
#include <string>

#include "tools/krvhost/Options.h"
#include "tools/krvhost/StopDocument.h"

namespace krvhost {

namespace {

// KRVHOST_TEST_FAIL_CONVERSION=1: every frame's conversion runs out of memory (tests only).
bool ConversionFailsForTesting()
{
    static const bool fails = [] {
        const char* text = std::getenv("KRVHOST_TEST_FAIL_CONVERSION");
        return text != nullptr && std::string(text) == "1";
    }();
    return fails;
}

} // namespace

// A limit of 0 becomes 1, since Submit could otherwise never pass its wait.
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
        // Set under the lock, so a worker about to sleep cannot miss the wake-up.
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
    // A worker moves a frame from mQueue to mBusy under one lock, so the sum counts it throughout.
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

int FrameWriter::ErrorExit() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mErrorExit;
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
        std::string error;
        int errorExit = kExitOutput;
        bool written = false;
        try {
            if (ConversionFailsForTesting()) throw std::bad_alloc();
            (job.mWholeResult ? ConvertWholeResult : ConvertFromWorld)(job.mWorld.World(), job.mWorld.Rect(), job.mWidth,
                                                                         job.mHeight, &job.mImage);
            // Released before encoding, so the world's memory is not held while the file is
            // written.
            job.mWorld.Release();
            if (mSink) {
                mSink(std::move(job.mImage));
                written = true;
            } else {
                written = WriteImage(job.mPath, job.mImage, &error);
            }
        } catch (const std::bad_alloc&) {
            // Memory is the render's failure, not the disk's: a farm must not retry it as one.
            error = "out of memory converting " + (mSink ? std::string("a frame") : job.mPath);
            errorExit = kExitFilter;
        }
        // Needed when the conversion threw before the release above; on the normal path this is a
        // second call, which Release must allow.
        job.mWorld.Release();
        if (written && job.mOnWritten) {
            // Runs before mBusy drops, so Drain returns only after it; calling Drain from inside
            // it would wait for its own frame forever.
            job.mOnWritten();
        }
        lock.lock();
        --mBusy;
        if (!written) {
            if (mError.empty()) {
                mError = error;
                mErrorExit = errorExit;
            }
        } else if (!mSink) {
            mWritten.push_back(job.mPath);
            NoteFinishedFile(job.mPath);
        }
        mChanged.notify_all();
    }
}

} // namespace krvhost
