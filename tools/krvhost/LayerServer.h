// Serves an input (a still, a file sequence or the built-in picture) to the suite at any time
// it checks the layer out: time t gives frame first + floor(t·fps), transparent outside the
// frames on disk; a still is the same at every time. Decoded frames are kept in the module's
// format in a cache bounded in bytes, least recently used out.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "testhost/LayerSource.h"
#include "tools/krvhost/ImageIo.h"
#include "tools/krvhost/TimeGrammar.h"

namespace krvhost {

class LayerServer {
public:
    // A still frame, already decoded.
    explicit LayerServer(ModuleFrame still);
    // Frames pattern.Name(n) for n in onDisk, frame shotFirst at time 0.
    LayerServer(FramePattern pattern, FrameRange onDisk, int64_t shotFirst, FrameRate rate,
                PF_PixelFormat format, int32_t width, int32_t height, std::size_t cacheBytes);

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    // The layer the test host hands out; it refers to this server, which must outlive it.
    std::shared_ptr<testhost::LayerSource> Source(PF_RationalScale pixelAspect);

    // The frame shown at time (null outside the frames on disk); decodes on a miss.
    std::shared_ptr<const ModuleFrame> FrameAtTime(int32_t time);
    // The first decoding error since the last call, or empty.
    std::string TakeError();
    std::size_t CachedBytes() const;

private:
    void Fill(int32_t time, const PF_LRect& rect, PF_LayerDef& world);

    std::shared_ptr<const ModuleFrame> mStill;
    FramePattern mPattern;
    FrameRange mOnDisk{};
    int64_t mShotFirst = 0;
    FrameRate mRate;
    PF_PixelFormat mFormat = PF_PixelFormat_ARGB128;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::size_t mCacheBytes = 0;

    mutable std::mutex mMutex;
    std::size_t mCached = 0;
    std::list<int64_t> mRecent; // most recent first
    std::map<int64_t, std::shared_ptr<const ModuleFrame>> mFrames;
    std::string mError;
};

// The frames of a pattern present on disk: the smallest and largest number found.
std::optional<FrameRange> FramesOnDisk(const FramePattern& pattern);

} // namespace krvhost
