// Encodes and writes finished frames on writer threads beside the next render (a 1080p PNG
// takes libpng about a quarter of a second on one core), with a bounded number of frames in
// flight so memory stays flat however long the sequence.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/krvhost/ImageIo.h"

namespace krvhost {

class FrameWriter {
public:
    explicit FrameWriter(int threads = 2, std::size_t maxInFlight = 4);
    ~FrameWriter(); // waits for the frames in flight

    // Queues image for path; waits while maxInFlight frames are queued or being written.
    void Submit(OutputImage image, std::string path);
    // Waits until every queued frame is written.
    void Drain();
    // The first write error, or empty.
    std::string Error() const;
    // The paths written, in the order they completed.
    std::vector<std::string> Written() const;

private:
    struct Job {
        OutputImage mImage;
        std::string mPath;
    };
    void Work();

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Job> mQueue;
    std::size_t mBusy = 0;
    std::size_t mMaxInFlight;
    bool mStopping = false;
    std::string mError;
    std::vector<std::string> mWritten;
    std::vector<std::thread> mThreads;
};

} // namespace krvhost
