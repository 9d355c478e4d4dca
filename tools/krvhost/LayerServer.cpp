/*
 * Turns a layer time into pixels: the host calls the source's fill function, which finds the frame
 * for that time and copies the part under the requested rectangle. Sequence frames are decoded on
 * demand and kept in a map, with a list ordering them by last use for eviction. One mutex guards
 * the cache, its byte count and the stored error; the rest is set at construction and then only
 * read. Failed reads show as transparent pixels, so a caller learns of them through TakeError.
 */
#include "tools/krvhost/LayerServer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace krvhost {

// Size and format are taken in the initializers, before the body moves the frame away.
LayerServer::LayerServer(ModuleFrame still)
    : mFormat(still.mFormat), mWidth(still.mWidth), mHeight(still.mHeight)
{
    mStill = std::make_shared<const ModuleFrame>(std::move(still));
}

LayerServer::LayerServer(FramePattern pattern, FrameRange onDisk, int64_t shotFirst, FrameRate rate,
                         PF_PixelFormat format, int32_t width, int32_t height, std::size_t cacheBytes)
    : mPattern(std::move(pattern)), mOnDisk(onDisk), mShotFirst(shotFirst), mRate(rate), mFormat(format),
      mWidth(width), mHeight(height), mCacheBytes(cacheBytes)
{
}

std::shared_ptr<testhost::LayerSource> LayerServer::Source(PF_RationalScale pixelAspect)
{
    auto layer = std::make_shared<testhost::LayerSource>();
    layer->mWidth = mWidth;
    layer->mHeight = mHeight;
    layer->mPixelAspect = pixelAspect;
    layer->mFill = [this](int32_t time, const PF_LRect& rect, PF_LayerDef& world) { Fill(time, rect, world); };
    return layer;
}

// The lock is held through the decode, so two threads asking for the same uncached frame decode it
// once. The shared pointer keeps a frame alive for its caller even after the cache drops it.
std::shared_ptr<const ModuleFrame> LayerServer::FrameAtTime(int32_t time)
{
    if (mStill) {
        return mStill;
    }
    const int64_t number = FrameAt(time, mShotFirst, mRate);
    if (number < mOnDisk.mFirst || number > mOnDisk.mLast) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mFrames.find(number);
    if (found != mFrames.end()) {
        mRecent.remove(number);
        mRecent.push_front(number);
        return found->second;
    }
    auto frame = std::make_shared<ModuleFrame>();
    ImageFacts facts;
    std::string error;
    const std::string path = mPattern.Name(number);
    if (!std::filesystem::exists(path)) {
        return nullptr; // a gap in the sequence: transparent, as outside it
    }
    // A failure is not cached, so the next request for this frame reads the file again. Only the
    // first message is kept until it is taken.
    if (!ReadImage(path, mFormat, frame.get(), &facts, &error)) {
        if (mError.empty()) mError = error;
        return nullptr;
    }
    if (frame->mWidth != mWidth || frame->mHeight != mHeight) {
        if (mError.empty()) {
            mError = path + " is " + std::to_string(frame->mWidth) + "x" + std::to_string(frame->mHeight) +
                     ", the sequence " + std::to_string(mWidth) + "x" + std::to_string(mHeight);
        }
        return nullptr;
    }
    const std::size_t bytes = frame->mPixels.size();
    // With a limit of 100 MB and three cached frames of 30 MB, a fourth drops the least recently
    // used: 60 + 30 fits. The byte count is lowered before the erase, while the frame's size can
    // still be read.
    while (!mRecent.empty() && mCached + bytes > mCacheBytes) {
        const int64_t oldest = mRecent.back();
        mRecent.pop_back();
        mCached -= mFrames[oldest]->mPixels.size();
        mFrames.erase(oldest);
    }
    // A frame larger than the whole limit has emptied the cache by now; it is handed out without
    // being stored.
    if (bytes <= mCacheBytes) {
        mFrames[number] = frame;
        mRecent.push_front(number);
        mCached += bytes;
    }
    return frame;
}

void LayerServer::Fill(int32_t time, const PF_LRect& rect, PF_LayerDef& world)
{
    const std::shared_ptr<const ModuleFrame> frame = FrameAtTime(time);
    const std::size_t pixelBytes = PF_PixelFormatBytes(world.pixel_format);
    // A 4K float layer is a few hundred megabytes to clear and copy: in bands, as files convert.
    // Only the parts of a row the frame leaves uncovered are cleared.
    const int32_t x0 = frame ? std::max(0, rect.left) : 0;
    // x0 and x1 bound the covered columns in frame coordinates. With rect.left at -10, a world 100
    // wide and a frame 1920 wide they are 0 and 90: ten pixels are cleared, then 90 copied. x1 <=
    // x0 means no overlap.
    const int32_t x1 = frame ? std::min(frame->mWidth, rect.left + world.width) : 0;
    ForRowBands(world.width, world.height, [&](int32_t first, int32_t last) {
        for (int32_t y = first; y < last; ++y) {
            char* row = static_cast<char*>(world.data) + std::size_t(y) * std::size_t(world.rowbytes);
            const int32_t sy = rect.top + y;
            // A frame in another pixel format than the world's is not converted; its rows come out
            // transparent.
            if (!frame || frame->mFormat != world.pixel_format || sy < 0 || sy >= frame->mHeight || x1 <= x0) {
                std::memset(row, 0, std::size_t(world.width) * pixelBytes);
                continue;
            }
            const std::size_t before = std::size_t(x0 - rect.left) * pixelBytes;
            const std::size_t copied = std::size_t(x1 - x0) * pixelBytes;
            std::memset(row, 0, before);
            std::memcpy(row + before, frame->mPixels.data() + std::size_t(sy) * frame->RowBytes() + std::size_t(x0) * pixelBytes,
                        copied);
            std::memset(row + before + copied, 0, std::size_t(world.width) * pixelBytes - before - copied);
        }
    });
}

std::string LayerServer::TakeError()
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::string error;
    // The swap leaves mError empty, which lets the next failure be recorded.
    error.swap(mError);
    return error;
}

std::size_t LayerServer::CachedBytes() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCached;
}

// Gives only the two ends, so numbers missing in between go unnoticed here. The result is empty
// when no name matches or the folder cannot be opened.
std::optional<FrameRange> FramesOnDisk(const FramePattern& pattern)
{
    namespace fs = std::filesystem;
    // A prefix of "shots/a_" splits into the folder "shots/" and the name start "a_".
    const std::size_t slash = pattern.mPrefix.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : pattern.mPrefix.substr(0, slash + 1);
    const std::string start = slash == std::string::npos ? pattern.mPrefix : pattern.mPrefix.substr(slash + 1);
    std::optional<FrameRange> range;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The length test comes first: it leaves room for at least one digit and keeps the suffix
        // position below from wrapping under zero.
        if (name.size() <= start.size() + pattern.mSuffix.size() || name.compare(0, start.size(), start) != 0 ||
            name.compare(name.size() - pattern.mSuffix.size(), pattern.mSuffix.size(), pattern.mSuffix) != 0) {
            continue;
        }
        const std::string digits = name.substr(start.size(), name.size() - start.size() - pattern.mSuffix.size());
        if (digits.size() < std::size_t(pattern.mDigits) || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        const int64_t number = std::stoll(digits);
        if (pattern.Name(number) != pattern.mPrefix + digits + pattern.mSuffix) {
            continue; // "0012" where the pattern writes "012"
        }
        if (!range) {
            range = FrameRange{number, number};
        } else {
            range->mFirst = std::min(range->mFirst, number);
            range->mLast = std::max(range->mLast, number);
        }
    }
    return range;
}

} // namespace krvhost
