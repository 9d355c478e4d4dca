// Converts and encodes finished frames on writer threads beside the next render (a 1080p PNG
// takes libpng about a quarter of a second on one core; converting a 1080p float frame took the
// host thread a tenth of a render), with a bounded number of frames in flight so memory stays
// flat however long the sequence.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testhost/OwnedWorld.h"
#include "tools/krvhost/ImageIo.h"

namespace krvhost {

// A rendered frame on its way out.
struct FinishedFrame {
    testhost::OwnedWorld mWorld; // the host's output world, released once converted
    int32_t mWidth = 0;          // the layer's size, which the output takes
    int32_t mHeight = 0;
    OutputImage mImage;          // its type, channels and premultiplication set; filled here
    std::string mPath;           // unused with a sink
    // Called on the writer thread once the frame is in place (renamed, or taken by the sink),
    // never for a frame that failed: a log line saying a frame is done is then true.
    std::function<void()> mOnWritten;
    bool mWholeResult = false; // the whole world instead of the layer, with the layer's place in it
};

class FrameWriter {
public:
    // With a sink, converted frames go to it in order (one writer thread) instead of to files.
    explicit FrameWriter(std::function<void(OutputImage&&)> sink = {}, int threads = 2, std::size_t maxInFlight = 4);
    ~FrameWriter(); // waits for the frames in flight

    // Queues the frame; waits while maxInFlight frames are queued or being written.
    void Submit(FinishedFrame frame);
    // Waits until every queued frame is written.
    void Drain();
    // The first write error, or empty.
    std::string Error() const;
    // The exit status of that error: the render's failure (kExitFilter) for memory that ran
    // out while a frame was converted or encoded, else an output error (kExitOutput).
    int ErrorExit() const;
    // The paths written, in the order they completed.
    std::vector<std::string> Written() const;

private:
    void Work();

    std::function<void(OutputImage&&)> mSink;
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<FinishedFrame> mQueue;
    std::size_t mBusy = 0;
    std::size_t mMaxInFlight;
    bool mStopping = false;
    std::string mError;
    int mErrorExit = 0;
    std::vector<std::string> mWritten;
    std::vector<std::thread> mThreads;
};

} // namespace krvhost
