// A world the host allocated for a render's output, released when it goes out of scope.
#pragma once

#include "aesdk/pf_world.h"

namespace testhost {

class WorldAllocator;

class OwnedWorld {
public:
    OwnedWorld() = default;
    ~OwnedWorld();
    OwnedWorld(OwnedWorld&& other) noexcept;
    OwnedWorld& operator=(OwnedWorld&& other) noexcept;
    OwnedWorld(const OwnedWorld&) = delete;
    OwnedWorld& operator=(const OwnedWorld&) = delete;

    PF_Err Allocate(WorldAllocator& worlds, int32_t width, int32_t height, PF_PixelFormat format);
    void Release();

    PF_LayerDef& World() { return mWorld; }
    const PF_LayerDef& World() const { return mWorld; }
    // Where the world sits in the layer's coordinates (smart renders may return extra pixels).
    PF_LRect& Rect() { return mRect; }
    const PF_LRect& Rect() const { return mRect; }

private:
    WorldAllocator* mWorlds = nullptr;
    PF_LayerDef mWorld{};
    PF_LRect mRect{};
};

} // namespace testhost
