// The layer renders the host keeps: off, every checkout renders the layer into a world of its
// own; on, a render is handed back while the layer, time, part and format agree and it is not
// out already, and every world goes back to the allocator in the end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "testhost/LayerRenderCache.h"
#include "testhost/Problems.h"
#include "testhost/WorldAllocator.h"
#include "testhost/WorldPixels.h"

namespace {

struct CountedLayer {
    std::shared_ptr<testhost::LayerSource> mLayer = std::make_shared<testhost::LayerSource>();
    int mFills = 0;

    CountedLayer()
    {
        mLayer->mWidth = 8;
        mLayer->mHeight = 4;
        mLayer->mFill = [this](int32_t time, const PF_LRect& rect, PF_LayerDef& world) {
            ++mFills;
            for (int32_t y = 0; y < world.height; ++y) {
                for (int32_t x = 0; x < world.width; ++x) {
                    testhost::WritePixel(world, x, y, {1.0f, float(x + rect.left) / 8.0f, float(time) / 100.0f, 0});
                }
            }
        };
    }
};

constexpr PF_LRect kWhole{0, 0, 8, 4};

float GreenAt(const PF_LayerDef& world)
{
    PF_PixelFloat pixel{};
    EXPECT_TRUE(testhost::ReadPixel(world, 1, 1, &pixel));
    return pixel.green;
}

} // namespace

TEST(LayerRenderCache, OffRendersEveryCheckoutIntoAWorldOfItsOwn)
{
    testhost::ProblemLog problems;
    testhost::WorldAllocator worlds(problems);
    testhost::LayerRenderCache cache(worlds);
    CountedLayer layer;
    ASSERT_FALSE(cache.Enabled());
    for (int i = 0; i < 2; ++i) {
        PF_LayerDef world{};
        ASSERT_EQ(cache.Checkout(PF_PixelFormat_ARGB128, layer.mLayer, 50, kWhole, &world), PF_Err_NONE);
        EXPECT_FLOAT_EQ(GreenAt(world), 0.5f);
        EXPECT_FALSE(cache.Checkin(&world));
        EXPECT_EQ(worlds.Release(&world), PF_Err_NONE);
    }
    EXPECT_EQ(layer.mFills, 2);
    EXPECT_EQ(worlds.LiveCount(), 0u);
    EXPECT_EQ(problems.Total(), 0u) << problems.Describe();
}

TEST(LayerRenderCache, OnHandsARenderBackWhileLayerTimePartAndFormatAgree)
{
    testhost::ProblemLog problems;
    testhost::WorldAllocator worlds(problems);
    CountedLayer layer, other;
    {
        testhost::LayerRenderCache cache(worlds);
        cache.SetEnabled(true);
        PF_LayerDef first{};
        ASSERT_EQ(cache.Checkout(PF_PixelFormat_ARGB128, layer.mLayer, 50, kWhole, &first), PF_Err_NONE);
        const void* kept = first.data;
        // Out already: a second checkout of the same gets a render of its own.
        PF_LayerDef second{};
        ASSERT_EQ(cache.Checkout(PF_PixelFormat_ARGB128, layer.mLayer, 50, kWhole, &second), PF_Err_NONE);
        EXPECT_NE(second.data, kept);
        EXPECT_TRUE(cache.Checkin(&second));
        EXPECT_TRUE(cache.Checkin(&first));
        EXPECT_EQ(first.data, nullptr);
        EXPECT_EQ(layer.mFills, 2);

        PF_LayerDef again{};
        ASSERT_EQ(cache.Checkout(PF_PixelFormat_ARGB128, layer.mLayer, 50, kWhole, &again), PF_Err_NONE);
        EXPECT_EQ(again.data, kept);
        EXPECT_EQ(layer.mFills, 2);
        EXPECT_FLOAT_EQ(GreenAt(again), 0.5f);
        EXPECT_TRUE(cache.Checkin(&again));

        // Another time, part, format or layer renders again.
        struct Case {
            const CountedLayer* layer;
            int32_t time;
            PF_LRect rect;
            PF_PixelFormat format;
        };
        const std::vector<Case> cases = {{&layer, 60, kWhole, PF_PixelFormat_ARGB128},
                                         {&layer, 50, PF_LRect{1, 0, 8, 4}, PF_PixelFormat_ARGB128},
                                         {&layer, 50, kWhole, PF_PixelFormat_ARGB64},
                                         {&other, 50, kWhole, PF_PixelFormat_ARGB128}};
        for (const Case& c : cases) {
            PF_LayerDef world{};
            const int fillsBefore = c.layer->mFills;
            ASSERT_EQ(cache.Checkout(c.format, c.layer->mLayer, c.time, c.rect, &world), PF_Err_NONE);
            EXPECT_NE(world.data, kept);
            EXPECT_EQ(c.layer->mFills, fillsBefore + 1);
            EXPECT_TRUE(cache.Checkin(&world));
        }
        // At most kMaxRenders stay.
        EXPECT_EQ(worlds.LiveCount(), testhost::LayerRenderCache::kMaxRenders);
    }
    // The cache gives every world back when it goes.
    EXPECT_EQ(worlds.LiveCount(), 0u);
    EXPECT_EQ(problems.Total(), 0u) << problems.Describe();
}

TEST(LayerRenderCache, TurningItOffReleasesTheRendersNotCheckedOut)
{
    testhost::ProblemLog problems;
    testhost::WorldAllocator worlds(problems);
    testhost::LayerRenderCache cache(worlds);
    CountedLayer layer;
    cache.SetEnabled(true);
    PF_LayerDef in{}, out{};
    ASSERT_EQ(cache.Checkout(PF_PixelFormat_ARGB128, layer.mLayer, 0, kWhole, &in), PF_Err_NONE);
    ASSERT_EQ(cache.Checkout(PF_PixelFormat_ARGB128, layer.mLayer, 10, kWhole, &out), PF_Err_NONE);
    EXPECT_TRUE(cache.Checkin(&in));
    cache.SetEnabled(false);
    EXPECT_EQ(worlds.LiveCount(), 1u);
    // The one still out comes back as a kept render and goes with the cache.
    EXPECT_TRUE(cache.Checkin(&out));
    cache.Clear();
    EXPECT_EQ(worlds.LiveCount(), 0u);
    EXPECT_EQ(problems.Total(), 0u) << problems.Describe();
}
