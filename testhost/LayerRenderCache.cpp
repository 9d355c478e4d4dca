/*
 * Keeps rendered layer worlds so that a repeated request gets pixels already made. Checkout hands
 * out an idle entry with the same key, or has MakeLayerWorld render a new one and records it as
 * checked out; Checkin finds the entry by its pixel pointer and makes it idle again. The caller's
 * world and the entry share one pixel buffer, which belongs to the entry. mMutex guards the list,
 * the flag and the use counter, but is not held during a render.
 */
#include "testhost/LayerRenderCache.h"

#include <algorithm>
#include <cstring>

#include "testhost/LayerWorlds.h"
#include "testhost/WorldAllocator.h"

namespace testhost {

namespace {

bool SameRect(const PF_LRect& a, const PF_LRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

LayerRenderCache::LayerRenderCache(WorldAllocator& worlds) : mWorlds(worlds) {}

LayerRenderCache::~LayerRenderCache()
{
    Clear();
}

void LayerRenderCache::SetEnabled(bool on)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEnabled = on;
    }
    // Clear locks mMutex itself and std::mutex is not recursive, so the lock above has to end
    // first.
    if (!on) {
        Clear();
    }
}

bool LayerRenderCache::Enabled() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEnabled;
}

PF_Err LayerRenderCache::Checkout(PF_PixelFormat format, const std::shared_ptr<const LayerSource>& layer,
                                  int32_t time, const PF_LRect& rect, PF_LayerDef* world)
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mEnabled || world == nullptr || layer == nullptr) {
        lock.unlock();
        return world != nullptr && layer != nullptr ? MakeLayerWorld(mWorlds, format, *layer, time, rect, world)
                                                    : PF_Err_BAD_CALLBACK_PARAM;
    }
    for (Render& render : mRenders) {
        // Layers match by object, not by content. An entry in use is skipped, so two overlapping
        // checkouts of one key get separate pixels.
        if (!render.mCheckedOut && render.mLayer == layer && render.mTime == time && render.mFormat == format &&
            SameRect(render.mRect, rect)) {
            render.mCheckedOut = true;
            render.mLastUse = ++mUses;
            *world = render.mWorld;
            return PF_Err_NONE;
        }
    }
    // A new render, made outside the lock (it fills a whole world).
    lock.unlock();
    const PF_Err err = MakeLayerWorld(mWorlds, format, *layer, time, rect, world);
    if (err != PF_Err_NONE) {
        return err;
    }
    lock.lock();
    if (mRenders.size() >= kMaxRenders) {
        // The least recently used render not checked out makes room; with none, this one is
        // not kept.
        auto oldest = mRenders.end();
        for (auto it = mRenders.begin(); it != mRenders.end(); ++it) {
            // With last uses 5, 3, 8 and 6, where 3 is checked out, the entry with 5 goes.
            if (!it->mCheckedOut && (oldest == mRenders.end() || it->mLastUse < oldest->mLastUse)) {
                oldest = it;
            }
        }
        if (oldest == mRenders.end()) {
            return PF_Err_NONE;
        }
        mWorlds.Release(&oldest->mWorld);
        mRenders.erase(oldest);
    }
    mRenders.push_back(Render{layer, time, rect, format, *world, true, ++mUses});
    return PF_Err_NONE;
}

bool LayerRenderCache::Checkin(PF_LayerDef* world)
{
    if (world == nullptr || world->data == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    for (Render& render : mRenders) {
        // The caller holds a copy of the world struct, so only the pixel pointer identifies the
        // entry.
        if (render.mCheckedOut && render.mWorld.data == world->data) {
            mWorlds.CheckGuards(render.mWorld);
            render.mCheckedOut = false;
            // This resets the caller's copy; the entry's own mWorld still holds the pixels for the
            // next checkout.
            std::memset(world, 0, sizeof *world);
            return true;
        }
    }
    return false;
}

void LayerRenderCache::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (Render& render : mRenders) {
        if (!render.mCheckedOut) {
            mWorlds.Release(&render.mWorld);
        }
    }
    // Released entries are recognised by a null data pointer, so this depends on Release resetting
    // the world. Entries in use stay, and a later Checkin still finds them.
    std::erase_if(mRenders, [](const Render& render) { return render.mWorld.data == nullptr; });
}

} // namespace testhost
