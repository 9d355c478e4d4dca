/*
 * Hands out heap blocks made of a guard, the pixel body and a second guard, and records each live
 * block under the address of its body. Allocate adds the record; Release looks it up by the
 * world's data pointer, removes it, checks the guards and frees the block. Worlds never released
 * are freed by ReportLeaks or, without a report, by the destructor. The map and both test settings
 * are guarded by mMutex, while the slow filling runs outside it.
 */
#include "testhost/WorldAllocator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "compat/HugePageAdvice.h"

namespace testhost {

namespace {

// A multiple of the usual 16-byte malloc alignment, so the body is aligned as well as the block
// itself.
constexpr std::size_t kGuardBytes = 64;
constexpr unsigned char kGuardByte = 0xA5;
// Worlds are at most this wide or high, and this large: larger sizes are mistakes, not images.
constexpr int32_t kMaxWorldSide = 1 << 16;
// Needed besides the side limit: 65536 x 65536 pixels of 4 bytes pass that one but would take 16
// GiB.
constexpr std::size_t kMaxWorldBytes = std::size_t(1) << 32;
// Bodies from this size are filled by several threads in bands of at least this size.
constexpr std::size_t kBandBytes = std::size_t(8) << 20;

// Fills a new body. Its first touch faults every page in, which for a 4K float world costs
// far more than the fill itself: done on one thread it held a whole-process render of a 4K
// plate up for about half a second per world, so large bodies fault in on several threads.
void FillBody(unsigned char* body, unsigned char value, std::size_t bytes)
{
    // The library may answer 0 when the number of threads is unknown; that counts as 1.
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t bands = std::min({hardware, std::size_t(16), std::max<std::size_t>(1, bytes / kBandBytes)});
    if (bands <= 1) {
        std::memset(body, value, bytes);
        return;
    }
    // Bands are whole multiples of 4096 bytes and the last takes what is left. With 5 bands,
    // 50,000,000 bytes give a band of 10,002,432 and a last one of 9,990,272.
    const std::size_t band = (bytes / bands + 4095) / 4096 * 4096;
    std::vector<std::thread> fillers;
    fillers.reserve(bands - 1);
    for (std::size_t first = band; first < bytes; first += band) {
        // Captured by value, because first moves on while the thread is still running.
        const auto fill = [=] { std::memset(body + first, value, std::min(band, bytes - first)); };
        try {
            fillers.emplace_back(fill);
        } catch (const std::system_error&) {
            fill();  // no thread to spare: this one fills the band
        }
    }
    // The calling thread fills the first band itself, which is why the loop starts at the second.
    // All fillers must be joined before returning: the caller uses the body next, and destroying a
    // joinable std::thread ends the program.
    std::memset(body, value, std::min(band, bytes));
    for (std::thread& filler : fillers) filler.join();
}

} // namespace

WorldAllocator::WorldAllocator(ProblemLog& problems) : mProblems(problems) {}

WorldAllocator::~WorldAllocator()
{
    // Takes no lock, so no other thread may still be using the allocator.
    for (auto& [data, buffer] : mLive) {
        std::free(buffer.mBlock);
    }
}

void WorldAllocator::SetExtraRowBytes(int32_t bytes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mExtraRowBytes = bytes < 0 ? 0 : bytes;
}

void WorldAllocator::FailAllocationAfter(int32_t successes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFailAfter = successes < 0 ? -1 : successes;
}

PF_Err WorldAllocator::Allocate(const WorldSpec& request, PF_LayerDef* world)
{
    if (world == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Comes before the other checks, so every later failure leaves the caller with a zeroed world
    // and no stale data pointer.
    std::memset(world, 0, sizeof *world);
    const int32_t pixelBytes = PF_PixelFormatBytes(request.mFormat);
    if (pixelBytes == 0 || request.mWidth < 0 || request.mHeight < 0 || request.mWidth > kMaxWorldSide ||
        request.mHeight > kMaxWorldSide) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    int32_t extra = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Starting at 2, two requests pass and lower the count to 0; the third fails and leaves
        // -1, which turns the countdown off again. Requests refused above for size or format do
        // not use up a step.
        if (mFailAfter >= 0 && mFailAfter-- == 0) {
            return PF_Err_OUT_OF_MEMORY;
        }
        extra = mExtraRowBytes;
    }
    // Rows stay aligned to the pixel size.
    extra = (extra + pixelBytes - 1) / pixelBytes * pixelBytes;
    // A 10 pixel wide float world has 160 bytes of pixels per row; an extra of 20 is rounded up to
    // 32, giving 192.
    const int64_t rowbytes = int64_t(request.mWidth) * pixelBytes + extra;
    const std::size_t body = std::size_t(rowbytes) * std::size_t(request.mHeight);
    if (body > kMaxWorldBytes) {
        return PF_Err_OUT_OF_MEMORY;
    }
    // The guards make the block nonempty even for a world of zero width or height, so it too gets
    // an address of its own to be recorded under.
    auto* block = static_cast<unsigned char*>(std::malloc(body + 2 * kGuardBytes));
    if (block == nullptr) {
        return PF_Err_OUT_OF_MEMORY;
    }
    AdviseHugePages(block, body + 2 * kGuardBytes);
    std::memset(block, kGuardByte, kGuardBytes);
    std::memset(block + kGuardBytes + body, kGuardByte, kGuardBytes);
    // Unclear pixels get a pattern, never zeros, so reads of unwritten pixels show.
    FillBody(block + kGuardBytes, request.mClear ? 0 : 0xCD, body);
    unsigned char* data = block + kGuardBytes;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLive[data] = Buffer{block, body};
    }
    world->data = data;
    world->rowbytes = static_cast<int32_t>(rowbytes);
    world->width = request.mWidth;
    world->height = request.mHeight;
    world->pixel_format = request.mFormat;
    world->world_flags = (request.mFormat == PF_PixelFormat_ARGB64 ? PF_WorldFlag_DEEP : 0) |
                         (request.mWriteable ? PF_WorldFlag_WRITEABLE : 0);
    world->extent_hint = {0, 0, request.mWidth, request.mHeight};
    world->pix_aspect_ratio = {1, 1};
    return PF_Err_NONE;
}

// The second guard starts right after the body, so mBodyBytes must be the size allocated, row
// padding included.
bool WorldAllocator::GuardsIntact(const Buffer& buffer) const
{
    for (std::size_t i = 0; i < kGuardBytes; ++i) {
        if (buffer.mBlock[i] != kGuardByte ||
            buffer.mBlock[kGuardBytes + buffer.mBodyBytes + i] != kGuardByte) {
            return false;
        }
    }
    return true;
}

PF_Err WorldAllocator::Release(PF_LayerDef* world)
{
    if (world == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    Buffer buffer{};
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mLive.find(world->data);
        if (found == mLive.end()) {
            mProblems.Report(Problem::BadCallbackArgument, "release of a world the host did not make");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        // Copied and erased under one lock, so of two threads releasing the same world only one
        // finds it and frees the block.
        buffer = found->second;
        mLive.erase(found);
    }
    // Damage is reported but the release still succeeds. The size in the message comes from the
    // caller's world, so this has to run before the world is zeroed.
    if (!GuardsIntact(buffer)) {
        mProblems.Report(Problem::GuardOverrun, "a world of " + std::to_string(world->width) + "x" +
                                                    std::to_string(world->height) +
                                                    " was written outside its buffer");
    }
    std::free(buffer.mBlock);
    std::memset(world, 0, sizeof *world);
    return PF_Err_NONE;
}

// Also false, but with no report, for a world that is not live. The lock is held during the check
// so that a Release on another thread cannot free the block meanwhile.
bool WorldAllocator::CheckGuards(const PF_LayerDef& world)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mLive.find(world.data);
    if (found == mLive.end()) {
        return false;
    }
    if (!GuardsIntact(found->second)) {
        mProblems.Report(Problem::GuardOverrun, "a live world was written outside its buffer");
        return false;
    }
    return true;
}

bool WorldAllocator::Owns(const void* data) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLive.count(data) != 0;
}

std::size_t WorldAllocator::LiveCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLive.size();
}

void WorldAllocator::ReportLeaks()
{
    std::map<const void*, Buffer> leaked;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Emptying the map under the lock lets the reports run without it, and the destructor then
        // finds nothing to free a second time.
        leaked.swap(mLive);
    }
    for (auto& [data, buffer] : leaked) {
        mProblems.Report(Problem::WorldLeak, std::to_string(buffer.mBodyBytes) + " bytes");
        std::free(buffer.mBlock);
    }
}

} // namespace testhost
