// What a host program with a live user needs of the test host: a stop a signal handler sets,
// progress passed on instead of recorded, a log that stays bounded, layers filled row by row,
// and the built-in test picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <limits>
#include <set>

#include "HostFixture.h"
#include "testhost/LayerWorlds.h"
#include "testhost/TestPicture.h"
#include "testhost/WorldPixels.h"

namespace testhost_test {
namespace {

// Exercises the host services a live program leans on: stopping a render, hearing progress,
// bounding the log, filling layer worlds and drawing the test picture. The stop test runs a
// scripted module through a dispatcher; the others call the host's classes directly. gStop is the
// one piece of shared state: the signal handler sets it and the host's abort check reads it
// through a watched pointer. It is atomic because a signal handler may touch little else, and the
// test clears it before and after use.
std::atomic<bool> gStop{false};
void SetStop(int) { gStop.store(true); }

TEST(LiveHost, ASignalHandlersStopReachesTheModulesNextAbortCheck)
{
    HostFixture fixture;
    gStop.store(false);
    // The host keeps watching this flag until WatchStop(nullptr) at the end of the test.
    fixture.mHost.Abort().WatchStop(&gStop);
    auto* previous = std::signal(SIGUSR1, SetStop);
    int checks = 0;
    fixture.mModule.On(PF_Cmd_RENDER, [&checks](Call& c) -> PF_Err {
        for (int i = 0; i < 5; ++i) {
            ++checks;
            // The module passes the abort answer on as its own result, which is how the cancel
            // reaches RenderLegacy's return value.
            if (PF_Err err = c.mIn->inter.abort(c.mIn->effect_ref)) return err;
            // raise returns only after the handler has run, so the flag is set before the next
            // pass. Checks at i = 0 and 1 succeed and the one at i = 2 cancels, which makes 3
            // checks.
            if (i == 1) std::raise(SIGUSR1);
        }
        return PF_Err_NONE;
    });
    testhost::OwnedWorld output;
    EXPECT_EQ(testhost::Dispatcher(*fixture.mEffect).RenderLegacy(0, &output), PF_Interrupt_CANCEL);
    EXPECT_EQ(checks, 3);
    // Signal handlers belong to the whole process, so the former one is put back for the tests
    // that follow.
    std::signal(SIGUSR1, previous);
    gStop.store(false);
    // The stop is not latched: with the flag cleared, the same watched pointer gives no abort.
    EXPECT_FALSE(fixture.mHost.Abort().CheckAbort());
    fixture.mHost.Abort().WatchStop(nullptr);
}

TEST(LiveHost, AListenerHearsProgressAndChecksInsteadOfTheRecording)
{
    // Keeps just the last progress pair and a count of abort checks, enough to tell which of the
    // two callbacks was reached.
    struct Counter : testhost::ProgressListener {
        void OnAbortCheck() override { ++mChecks; }
        void OnProgress(int32_t current, int32_t total) override { mLast = {current, total}; }
        int mChecks = 0;
        std::pair<int32_t, int32_t> mLast{};
    } counter;
    testhost::AbortScript script;
    script.SetListener(&counter);
    EXPECT_FALSE(script.ReportProgress(3, 10));
    EXPECT_FALSE(script.CheckAbort());
    EXPECT_EQ(counter.mLast, (std::pair<int32_t, int32_t>{3, 10}));
    EXPECT_EQ(counter.mChecks, 1);
    EXPECT_TRUE(script.Progress().empty());
    // A progress report counts as a check too, since the module can be told to stop there: one
    // report and one check make 2, although OnAbortCheck was heard once.
    EXPECT_EQ(script.Checks(), 2);
    // The listener is a local object, so it is taken out of the script here; from then on progress
    // is recorded again.
    script.SetListener(nullptr);
    script.ReportProgress(4, 10);
    EXPECT_EQ(script.Progress().size(), 1u);
}

TEST(LiveHost, ALimitedLogKeepsTheLatestRecordsAndMessagesDrain)
{
    testhost::HostLog log;
    // The limit holds for each list by itself: ten commands, ten messages and ten updates leave
    // three of each, numbers 7 to 9.
    log.SetLimit(3);
    for (int i = 0; i < 10; ++i) {
        testhost::CommandRecord record;
        record.mCmd = PF_Cmd(i);
        log.AddCommand(record);
        log.AddMessage("message " + std::to_string(i));
        log.AddUiUpdate(i);
    }
    ASSERT_EQ(log.Commands().size(), 3u);
    EXPECT_EQ(log.CommandSequence().back(), PF_Cmd(9));
    EXPECT_EQ(log.CommandSequence().front(), PF_Cmd(7));
    EXPECT_EQ(log.UiUpdates().size(), 3u);
    // Taking the messages also empties the log's list, so a caller that polls sees each message
    // once.
    EXPECT_EQ(log.TakeMessages(), (std::vector<std::string>{"message 7", "message 8", "message 9"}));
    EXPECT_TRUE(log.Messages().empty());
}

TEST(LiveHost, LayerWorldsUseTheFrameFillWhenThereIsOne)
{
    // The allocator is built on this log, so the log is declared first and outlives it.
    testhost::ProblemLog problems;
    testhost::WorldAllocator worlds(problems);
    testhost::LayerSource layer;
    layer.mWidth = 10;
    layer.mHeight = 6;
    // A trap: the layer offers both functions, and the test fails if the pixel one is called at
    // all.
    layer.mPixel = [](int32_t, int32_t, int32_t) -> PF_PixelFloat {
        ADD_FAILURE() << "the pixel function runs beside a frame fill";
        return {};
    };
    std::vector<PF_LRect> fills;
    layer.mFill = [&fills](int32_t time, const PF_LRect& rect, PF_LayerDef& world) {
        fills.push_back(rect);
        for (int32_t y = 0; y < world.height; ++y) {
            for (int32_t x = 0; x < world.width; ++x) {
                // World pixel (0, 0) is the layer's (rect.left, rect.top), so a fill adds the
                // offset to get layer coordinates.
                testhost::WritePixel(world, x, y, {1.0f, float(x + rect.left) / 16.0f, float(time) / 100.0f, 0});
            }
        }
    };
    PF_LayerDef world{};
    // The right and bottom edges are exclusive: columns 2 to 5 and rows 1 to 3 make a world of 4 x
    // 3.
    ASSERT_EQ(testhost::MakeLayerWorld(worlds, PF_PixelFormat_ARGB64, layer, 50, PF_LRect{2, 1, 6, 4}, &world), PF_Err_NONE);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(world.width, 4);
    EXPECT_EQ(world.height, 3);
    PF_PixelFloat pixel{};
    ASSERT_TRUE(testhost::ReadPixel(world, 1, 2, &pixel));
    // World column 1 is layer column 3, hence 3 / 16; green is time 50 / 100. Both values are
    // exact in 16-bit channels, whose full scale is 32768.
    EXPECT_FLOAT_EQ(pixel.red, 3.0f / 16.0f);
    EXPECT_FLOAT_EQ(pixel.green, 0.5f);
    worlds.Release(&world);
}

TEST(LiveHost, IntegerWorldsStoreValuesOutsideTheRangeAtItsEnds)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (PF_PixelFormat format : {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64}) {
        // Eight bytes hold one pixel of the larger format; the 8-bit format uses the first four.
        uint16_t storage[4] = {};
        PF_LayerDef world{};
        world.data = storage;
        world.width = world.height = 1;
        world.rowbytes = sizeof storage;
        world.pixel_format = format;
        // The values go in as alpha, red, green, blue. NaN needs its own care: it fails every
        // ordered comparison, so a plain clamp can let it through, and converting it to an integer
        // is undefined.
        ASSERT_TRUE(testhost::WritePixel(world, 0, 0, {nan, -inf, inf, 2.0f}));
        PF_PixelFloat pixel{};
        ASSERT_TRUE(testhost::ReadPixel(world, 0, 0, &pixel));
        EXPECT_EQ(pixel.alpha, 0.0f) << "NaN";
        EXPECT_EQ(pixel.red, 0.0f);
        EXPECT_EQ(pixel.green, 1.0f);
        EXPECT_EQ(pixel.blue, 1.0f);
    }
}

TEST(LiveHost, TheTestPictureHasItsPartsAtAnySize)
{
    // The last two sizes are so small that parts of the picture shrink to nothing; they check that
    // the drawing still gives values in range.
    for (auto [width, height] : {std::pair{1920, 1080}, std::pair{320, 180}, std::pair{7, 5}, std::pair{1, 1}}) {
        std::vector<PF_PixelFloat> row(static_cast<size_t>(width));
        std::set<float> alphas;
        int black = 0, white = 0;
        bool colourUnderZero = false;
        for (int32_t y = 0; y < height; ++y) {
            testhost::TestPictureRow(width, height, y, 0, width, row.data());
            for (int32_t x = 0; x < width; ++x) {
                const PF_PixelFloat& p = row[size_t(x)];
                // The row function and the pixel function must agree, so a change to one has to be
                // made in the other.
                ASSERT_EQ(p.red, testhost::TestPicturePixel(width, height, x, y).red);
                ASSERT_TRUE(p.alpha >= 0 && p.alpha <= 1 && p.red >= 0 && p.red <= 1);
                alphas.insert(p.alpha);
                colourUnderZero = colourUnderZero || (p.alpha == 0 && p.blue > 0);
                // Looks only at the lower right part, where the text is. At 320 x 180 that is x
                // from 241 and y from 109; the + 1 keeps clear of the border with the neighbouring
                // parts.
                if (x >= width * 3 / 4 + 1 && y >= height * 6 / 10 + 1 && p.alpha == 1) {
                    black += p.red == 0;
                    white += p.red == 1;
                }
            }
        }
        // The contents are checked only where there is room for them; 7 x 5 and 1 x 1 stop at the
        // range and agreement checks.
        if (width >= 320) {
            EXPECT_GT(alphas.size(), 10u) << "a soft alpha edge";
            EXPECT_TRUE(colourUnderZero) << "a transparent area with colour under it";
            EXPECT_GT(black, 100) << "fine text";
            EXPECT_GT(white, black);
            // The first bar is 75% white, the grey ramp reaches 1 at the right.
            EXPECT_FLOAT_EQ(testhost::TestPicturePixel(width, height, 0, 0).red, 0.75f);
            // 59% of the height lies just above the text area: row 106 of 180, where the area
            // starts at 108.
            EXPECT_FLOAT_EQ(testhost::TestPicturePixel(width, height, width - 1, height * 59 / 100).green, 1.0f);
        }
    }
    // The layer fills worlds of any format row by row, also outside the picture.
    testhost::ProblemLog problems;
    testhost::WorldAllocator worlds(problems);
    const testhost::LayerSource layer = testhost::TestPictureLayer(64, 36);
    for (PF_PixelFormat format : {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128}) {
        PF_LayerDef world{};
        // The part reaches 8 columns and 4 rows past the picture on every side, so world pixel (8,
        // 4) is the picture's (0, 0). The tolerance below covers 8-bit rounding: 0.75 becomes 191
        // / 255.
        ASSERT_EQ(testhost::MakeLayerWorld(worlds, format, layer, 0, PF_LRect{-8, -4, 72, 40}, &world), PF_Err_NONE);
        PF_PixelFloat pixel{};
        ASSERT_TRUE(testhost::ReadPixel(world, 8, 4, &pixel));
        EXPECT_NEAR(pixel.red, 0.75f, 1.0f / 255);
        worlds.Release(&world);
    }
}

} // namespace
} // namespace testhost_test

namespace testhost_test {
namespace {

// Large worlds are filled on several threads: every byte of the body must still hold the
// clear value (or the unwritten-pixel pattern), the guards around it untouched, whatever the
// size's remainder against the bands.
TEST(LiveHost, LargeWorldsAreFilledInEveryByte)
{
    testhost::ProblemLog problems;
    testhost::WorldAllocator worlds(problems);
    for (const bool clear : {true, false}) {
        // The second size is odd both ways, so its bytes are unlikely to split evenly between
        // threads.
        for (const auto& [width, height] : {std::pair{3840, 2160}, std::pair{3001, 1999}}) {
            SCOPED_TRACE(testing::Message() << width << " x " << height << (clear ? " cleared" : " patterned"));
            testhost::WorldSpec request;
            request.mWidth = width;
            request.mHeight = height;
            request.mClear = clear;
            PF_LayerDef world{};
            ASSERT_EQ(worlds.Allocate(request, &world), PF_Err_NONE);
            const auto* bytes = static_cast<const unsigned char*>(world.data);
            // Uses rowbytes, not width, so any padding at the row ends is checked as well.
            const std::size_t size = std::size_t(world.rowbytes) * std::size_t(world.height);
            const unsigned char want = clear ? 0 : 0xCD;
            const std::size_t wrong = std::size_t(
                std::count_if(bytes, bytes + size, [want](unsigned char b) { return b != want; }));
            EXPECT_EQ(wrong, 0u);
            EXPECT_EQ(worlds.Release(&world), PF_Err_NONE);
        }
    }
    // Read after every Release, so whatever the allocator reports on giving a world back is
    // included.
    EXPECT_EQ(problems.Total(), 0u) << "the guards around each body are whole";
}

} // namespace
} // namespace testhost_test
