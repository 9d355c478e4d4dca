// Pixel buffers of the worlds the host hands out (outputs, checked-out layers, new_world).
// Each buffer has guard bytes before and after it and optional extra row padding, so a
// module that ignores rowbytes or writes outside its world fails a test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

#include "aesdk/pf_world.h"
#include "testhost/Problems.h"

namespace testhost {

struct WorldSpec {
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    PF_PixelFormat mFormat = PF_PixelFormat_ARGB128;
    bool mWriteable = true;
    bool mClear = true;
};

class WorldAllocator {
public:
    explicit WorldAllocator(ProblemLog& problems);
    ~WorldAllocator();
    WorldAllocator(const WorldAllocator&) = delete;
    WorldAllocator& operator=(const WorldAllocator&) = delete;

    // Bytes added to every row beyond the pixels (default 32, so rowbytes != width * size).
    void SetExtraRowBytes(int32_t bytes);
    // After `successes` more allocations, the next one answers out of memory (a host short
    // of memory); -1 turns this off.
    void FailAllocationAfter(int32_t successes);

    // Fills world (reset first) with a new buffer. Errors: out of memory, bad size or format.
    PF_Err Allocate(const WorldSpec& request, PF_LayerDef* world);
    // Checks the guards and frees the buffer; the world is reset. Unknown buffers are reported.
    PF_Err Release(PF_LayerDef* world);
    // Whether the guards of a live world are intact (reported when not).
    bool CheckGuards(const PF_LayerDef& world);
    bool Owns(const void* data) const;
    std::size_t LiveCount() const;
    // Reports and frees every live world.
    void ReportLeaks();

private:
    struct Buffer {
        unsigned char* mBlock;
        std::size_t mBodyBytes;
    };
    bool GuardsIntact(const Buffer& buffer) const;

    ProblemLog& mProblems;
    mutable std::mutex mMutex;
    int32_t mExtraRowBytes = 32;
    int32_t mFailAfter = -1;
    std::map<const void*, Buffer> mLive; // by data pointer
};

} // namespace testhost
