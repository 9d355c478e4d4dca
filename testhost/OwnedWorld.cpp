/*
 * Owns at most one world, with mWorlds as the mark of ownership: it is set only after a successful
 * allocation, and null means there is nothing to release.
 */
#include "testhost/OwnedWorld.h"

#include <utility>

#include "testhost/WorldAllocator.h"

namespace testhost {

OwnedWorld::~OwnedWorld()
{
    Release();
}

// Nulling the source's mWorlds hands over the pixels, so only one of the two objects releases
// them.
OwnedWorld::OwnedWorld(OwnedWorld&& other) noexcept
    : mWorlds(std::exchange(other.mWorlds, nullptr)), mWorld(other.mWorld), mRect(other.mRect)
{
}

OwnedWorld& OwnedWorld::operator=(OwnedWorld&& other) noexcept
{
    // Without this check, self-assignment would release the world it is about to keep.
    if (this != &other) {
        Release();
        mWorlds = std::exchange(other.mWorlds, nullptr);
        mWorld = other.mWorld;
        mRect = other.mRect;
    }
    return *this;
}

PF_Err OwnedWorld::Allocate(WorldAllocator& worlds, int32_t width, int32_t height,
                            PF_PixelFormat format)
{
    // The old world goes first, so a failed allocation leaves the object empty.
    Release();
    WorldSpec request;
    request.mWidth = width;
    request.mHeight = height;
    request.mFormat = format;
    const PF_Err err = worlds.Allocate(request, &mWorld);
    if (err == PF_Err_NONE) {
        mWorlds = &worlds;
        mWorld.reserved0 = &mWorld; // the output is always a chosen layer
        mRect = {0, 0, width, height};
    }
    return err;
}

void OwnedWorld::Release()
{
    if (mWorlds != nullptr) {
        mWorlds->Release(&mWorld);
        mWorlds = nullptr;
    }
}

} // namespace testhost
