// Layer renders the host keeps between checkouts, as a host keeps a layer's rendered frame in
// its cache: a checkout of the same layer at the same time, part and format hands back the
// pixels of the last one instead of rendering the layer into a fresh world again. Off by
// default: the tests keep a fresh world per checkout. The benches turn it on, so that a
// filter's timed render holds the filter's work and not this stand-in's rendering of its
// second layer.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "aesdk/pf_world.h"
#include "testhost/LayerSource.h"

namespace testhost {

class WorldAllocator;

class LayerRenderCache {
public:
    explicit LayerRenderCache(WorldAllocator& worlds);
    ~LayerRenderCache();
    LayerRenderCache(const LayerRenderCache&) = delete;
    LayerRenderCache& operator=(const LayerRenderCache&) = delete;

    // Kept renders at most; turning the cache off releases them.
    static constexpr std::size_t kMaxRenders = 4;
    void SetEnabled(bool on);
    bool Enabled() const;

    // As MakeLayerWorld; with the cache on, a kept render of layer at time, rect and format
    // that is not checked out at the moment, or else a new one that is then kept.
    PF_Err Checkout(PF_PixelFormat format, const std::shared_ptr<const LayerSource>& layer, int32_t time,
                    const PF_LRect& rect, PF_LayerDef* world);
    // True when world is a kept render: it is taken back (its guards checked) and reset; false
    // for any other world, which the caller releases.
    bool Checkin(PF_LayerDef* world);
    // Releases every kept render that is not checked out.
    void Clear();

private:
    struct Render {
        std::shared_ptr<const LayerSource> mLayer;
        int32_t mTime = 0;
        PF_LRect mRect{};
        PF_PixelFormat mFormat{};
        PF_LayerDef mWorld{};
        bool mCheckedOut = false;
        std::size_t mLastUse = 0;
    };

    WorldAllocator& mWorlds;
    mutable std::mutex mMutex;
    bool mEnabled = false;
    std::size_t mUses = 0;
    std::vector<Render> mRenders;
};

} // namespace testhost
