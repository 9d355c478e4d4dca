// The 16-bit mapping, the converters in and out of the module's formats on one thread and on
// many, and the layer server.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "CliSupport.h"
#include "ImageFiles.h"
#include "testhost/Problems.h"
#include "testhost/WorldAllocator.h"
#include "tools/krvhost/ImageIo.h"
#include "tools/krvhost/LayerServer.h"

namespace krvhost_test {
namespace {

using namespace krvhost;

// Follows samples along the host's path: ReadImage fills a ModuleFrame, ConvertFromFrame or
// ConvertFromWorld turns a frame or a world into an OutputImage, and WriteImage stores it. Frames
// and worlds hold ARGB while output is RGBA, so many checks shift the channel index. The caller
// sets OutputImage's mType before converting. UseFileThreads is a setting shared by the whole
// process, which the threading test switches between one and eight. LayerServer is tested both on
// a single still and on a numbered sequence.
TEST(KrvhostImages, SixteenBitWhiteIsTheSuites32768AndBack)
{
    struct Case {
        uint16_t mFile;
        uint16_t mSuite;
    };
    // Rounded both ways: 65535 ↔ 32768.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{32767, 16384}, Case{32768, 16384}, Case{65534, 32767}, Case{65535, 32768}}) {
        EXPECT_EQ(SuiteFromFile16(c.mFile), c.mSuite) << c.mFile;
    }
    // The last case lies above the suite's white of 32768 and must clamp to 65535 rather than
    // wrap.
    for (const Case c : {Case{0, 0}, Case{2, 1}, Case{65533, 32767}, Case{65535, 32768}, Case{65535, 40000}}) {
        EXPECT_EQ(FileFromSuite16(c.mSuite), c.mFile) << c.mSuite;
    }
    // Every suite value survives the trip through a file, because one suite step is nearly two
    // file steps and rounding cannot merge neighbours. The opposite trip loses values: file levels
    // 32767 and 32768 both become 16384.
    for (uint32_t v = 0; v <= PF_MAX_CHAN16; ++v) {
        ASSERT_EQ(SuiteFromFile16(FileFromSuite16(uint16_t(v))), v);
    }
}

// Takes a picture from PNG to frame to PNG in each depth and compares whole levels. A third of its
// columns have zero alpha over real colour, so multiplying colour by alpha anywhere on the way
// would show up.
TEST(KrvhostImages, AnEightBitPngWithColourUnderZeroAlphaSurvivesEachDepth)
{
    TempFolder temp;
    const std::vector<float> picture = RampPicture(31, 9, 3);
    ASSERT_TRUE(WriteTestImage(temp / "in.png", 31, 9, 4, OIIO::TypeDesc::UINT8, picture));
    for (PF_PixelFormat format : {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128}) {
        ModuleFrame frame;
        ImageFacts facts;
        std::string error;
        ASSERT_TRUE(ReadImage(temp / "in.png", format, &frame, &facts, &error)) << error;
        // The facts describe the file, not the frame, so the type stays UInt8 even when the frame
        // is float.
        EXPECT_EQ(facts.mType, SampleType::UInt8);
        OutputImage image;
        image.mType = SampleType::UInt8;
        ConvertFromFrame(frame, &image);
        ASSERT_TRUE(WriteImage(temp / "out.png", image, &error)) << error;
        const TestImage back = ReadTestImage(temp / "out.png");
        // ReadTestImage returns no samples on failure, so this also guards the indexing below.
        ASSERT_EQ(back.mPixels.size(), picture.size());
        for (std::size_t i = 0; i < picture.size(); ++i) {
            ASSERT_EQ(std::lround(back.mPixels[i] * 255), std::lround(picture[i] * 255)) << format << " " << i;
        }
    }
}

TEST(KrvhostImages, FloatSamplesClampIntoIntegerOutputsAndNaNWritesZero)
{
    // Two pixels in ARGB order. The second has alpha 1.2/255, red 254.4/255, green 1 and blue 0.
    const float samples[] = {std::nanf(""), -1.0f, 2.0f, 0.7f / 255, 1.2f / 255, 254.4f / 255, 1.0f, 0.0f};
    ModuleFrame frame;
    frame.mWidth = 2;
    frame.mHeight = 1;
    frame.mFormat = PF_PixelFormat_ARGB128;
    frame.mPixels.resize(sizeof samples);
    std::memcpy(frame.mPixels.data(), samples, sizeof samples);
    // ARGB in, RGBA out: pixel 0 is alpha NaN, colour -1, 2, 0.7/255.
    struct Case {
        SampleType mType;
        std::vector<uint32_t> mExpected;
    };
    // Samples round to the nearest level of the output type: 0.7/255 becomes 1 in 8 bits and 0.7 *
    // 257 = 179.9, so 180, in 16. Likewise 254.4 becomes 254 or 65381. Green 2 clamps to white
    // although its pixel's alpha is NaN, so alpha does not affect colour.
    for (const Case& c : {Case{SampleType::UInt8, {0, 255, 1, 0, 254, 255, 0, 1}},
                          Case{SampleType::UInt16, {0, 65535, 180, 0, 65381, 65535, 0, 308}}}) {
        OutputImage image;
        image.mType = c.mType;
        ConvertFromFrame(frame, &image);
        for (std::size_t i = 0; i < c.mExpected.size(); ++i) {
            const uint32_t got = c.mType == SampleType::UInt8 ? uint8_t(image.mData[i])
                                                                : reinterpret_cast<const uint16_t*>(image.mData.data())[i];
            EXPECT_EQ(got, c.mExpected[i]) << SampleTypeName(c.mType) << " sample " << i;
        }
    }
}

TEST(KrvhostImages, WorldsOutsideTheLayerAreDroppedAndUncoveredPartsTransparent)
{
    testhost::ProblemLog problems;
    testhost::WorldAllocator worlds(problems);
    PF_LayerDef world{};
    testhost::WorldSpec request;
    request.mWidth = 4;
    request.mHeight = 2;
    request.mFormat = PF_PixelFormat_ARGB32;
    ASSERT_EQ(worlds.Allocate(request, &world), PF_Err_NONE);
    for (int32_t y = 0; y < 2; ++y) {
        // Rows are stepped by rowbytes, which may be larger than the width times the pixel size.
        auto* row = reinterpret_cast<PF_Pixel*>(static_cast<char*>(world.data) + y * world.rowbytes);
        // In ARGB order: red tells the column and green the row, so a misplaced pixel can be
        // recognised by its colour.
        for (int32_t x = 0; x < 4; ++x) row[x] = {255, uint8_t(10 * x), uint8_t(y), 7};
    }
    OutputImage image;
    image.mType = SampleType::UInt8;
    // The world sits one pixel left of and one below the layer's origin.
    ConvertFromWorld(world, PF_LRect{-1, 1, 3, 3}, 3, 3, &image);
    // Layer pixel (x, y) comes from world pixel (x + 1, y - 1). Layer (2, 2) is therefore world
    // (3, 1), with red 30 and green 1, while world column 0 falls off the left edge and layer row
    // 0 has no source.
    const auto at = [&](int x, int y, int c) { return uint8_t(image.mData[size_t((y * 3 + x) * 4 + c)]); };
    EXPECT_EQ(at(0, 0, 3), 0); // not covered
    EXPECT_EQ(at(0, 1, 0), 10);
    EXPECT_EQ(at(1, 1, 0), 20);
    EXPECT_EQ(at(2, 2, 0), 30);
    EXPECT_EQ(at(2, 2, 1), 1);
    EXPECT_EQ(at(2, 2, 3), 255);
    worlds.Release(&world);
}

// Large images are read in strips of many codec chunks and converted in bands on the codecs'
// threads: each file type and depth reads into the frame one thread reads, 8-bit samples into
// the levels stored, a world that overhangs the layer converts out as on one thread, and the
// layer checked out of a still is the one a single thread copies.
TEST(KrvhostImages, LargeImagesReadAndConvertOnManyThreadsAsOnOne)
{
    constexpr int kWidth = 301, kHeight = 719; // bands of 217 rows, strips of 256 at eight threads
    TempFolder temp;
    const std::vector<float> picture = RampPicture(kWidth, kHeight, 5);
    struct File {
        const char* mName;
        OIIO::TypeDesc mType;
    };
    const File files[] = {{"big.exr", OIIO::TypeDesc::FLOAT}, {"big.tif", OIIO::TypeDesc::UINT16},
                          {"big.png", OIIO::TypeDesc::UINT8}};
    const auto read = [&](const std::string& path, PF_PixelFormat format, int threads) {
        // The count stays in force after the lambda returns, so the conversions below set their
        // own.
        UseFileThreads(threads);
        ModuleFrame frame;
        ImageFacts facts;
        std::string error;
        // An ASSERT cannot be used here, as it returns without a value and this lambda returns a
        // frame.
        EXPECT_TRUE(ReadImage(path, format, &frame, &facts, &error)) << error;
        return frame;
    };
    for (const File& file : files) {
        ASSERT_TRUE(WriteTestImage(temp / file.mName, kWidth, kHeight, 4, file.mType, picture)) << file.mName;
        for (PF_PixelFormat format : {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128}) {
            SCOPED_TRACE(std::string(file.mName) + " " + std::to_string(format));
            const ModuleFrame one = read(temp / file.mName, format, 1);
            const ModuleFrame many = read(temp / file.mName, format, 8);
            ASSERT_EQ(many.mPixels.size(), one.mPixels.size());
            EXPECT_TRUE(many.mPixels == one.mPixels);
            if (file.mType == OIIO::TypeDesc::UINT8 && format == PF_PixelFormat_ARGB32) {
                const auto* argb = reinterpret_cast<const uint8_t*>(many.mPixels.data());
                for (std::size_t i = 0; i < picture.size(); ++i) {
                    // Red, green and blue move up one place and alpha moves to the front: sample
                    // 6, the blue of pixel 1, is found at byte 4 + 3 = 7.
                    const std::size_t channel = i % 4 == 3 ? 0 : i % 4 + 1; // RGBA in the file, ARGB in the frame
                    ASSERT_EQ(argb[i - i % 4 + channel], std::lround(picture[i] * 255)) << i;
                }
            }
            for (SampleType type : {SampleType::UInt8, SampleType::UInt16, SampleType::Float}) {
                OutputImage oneOut, manyOut;
                oneOut.mType = manyOut.mType = type;
                UseFileThreads(1);
                ConvertFromFrame(one, &oneOut);
                UseFileThreads(8);
                // Both conversions start from the same frame, so a difference can come from the
                // conversion alone and not from reading.
                ConvertFromFrame(one, &manyOut);
                EXPECT_TRUE(manyOut.mData == oneOut.mData) << SampleTypeName(type);
            }
        }
    }

    testhost::ProblemLog problems;
    testhost::WorldAllocator worlds(problems);
    PF_LayerDef world{};
    testhost::WorldSpec request;
    request.mWidth = kWidth;
    request.mHeight = kHeight;
    request.mFormat = PF_PixelFormat_ARGB64;
    ASSERT_EQ(worlds.Allocate(request, &world), PF_Err_NONE);
    for (int32_t y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<PF_Pixel16*>(static_cast<char*>(world.data) + y * world.rowbytes);
        // The factors keep each channel within 0 to 32768: red reaches 300 * 31 = 9300 and green
        // 718 * 41 = 29438, while the remainder limits alpha.
        for (int32_t x = 0; x < kWidth; ++x) row[x] = {uint16_t(x * 97 % 32769), uint16_t(x * 31), uint16_t(y * 41), 7};
    }
    OutputImage oneOut, manyOut;
    oneOut.mType = manyOut.mType = SampleType::UInt16;
    // The world sits five pixels left of and seven below the layer's origin.
    UseFileThreads(1);
    // The output is 281 by 689, smaller than the world. World columns 0 to 4 and 286 to 300 and
    // the rows from 682 on are cut off, and output rows 0 to 6 are left uncovered.
    ConvertFromWorld(world, PF_LRect{-5, 7, kWidth - 5, kHeight + 7}, kWidth - 20, kHeight - 30, &oneOut);
    UseFileThreads(8);
    ConvertFromWorld(world, PF_LRect{-5, 7, kWidth - 5, kHeight + 7}, kWidth - 20, kHeight - 30, &manyOut);
    EXPECT_TRUE(manyOut.mData == oneOut.mData);

    // The layer checked out of the still read back, shifted as the world asks, each pixel
    // where one thread puts it.
    UseFileThreads(8);
    LayerServer still(read(temp / "big.tif", PF_PixelFormat_ARGB64, 8));
    auto layer = still.Source({1, 1});
    PF_LayerDef checkout[2]{};
    for (int k : {0, 1}) {
        ASSERT_EQ(worlds.Allocate(request, &checkout[k]), PF_Err_NONE);
        // Fills the world with a value other than zero, so the transparent parts checked below
        // must have been written by mFill and not merely left alone.
        std::memset(checkout[k].data, 0xFF, std::size_t(checkout[k].rowbytes) * kHeight);
        // World 0 is filled on one thread and serves as the reference for world 1, filled on
        // eight.
        UseFileThreads(k == 0 ? 1 : 8);
        // The rectangle places world pixel (x, y) at layer pixel (x + 3, y - 4), so world rows 0
        // to 3 lie above the layer and have no source.
        layer->mFill(0, PF_LRect{3, -4, kWidth + 3, kHeight - 4}, checkout[k]);
    }
    // Just the pixels of a row are compared, 301 * 8 = 2408 bytes, leaving out any padding up to
    // rowbytes.
    const std::size_t rowBytes = std::size_t(kWidth) * sizeof(PF_Pixel16);
    for (int32_t y = 0; y < kHeight; ++y) {
        const char* one = static_cast<const char*>(checkout[0].data) + std::size_t(y) * std::size_t(checkout[0].rowbytes);
        const char* many = static_cast<const char*>(checkout[1].data) + std::size_t(y) * std::size_t(checkout[1].rowbytes);
        ASSERT_EQ(std::memcmp(one, many, rowBytes), 0) << "row " << y;
    }
    EXPECT_EQ(static_cast<const PF_Pixel16*>(checkout[1].data)[0].alpha, 0); // above the layer
    // World pixel (x, 100) is the still's pixel (x + 3, 96); the last three columns lie past it.
    const auto* row = reinterpret_cast<const PF_Pixel16*>(static_cast<const char*>(checkout[1].data) +
                                                          std::size_t(100) * std::size_t(checkout[1].rowbytes));
    // Frame rows follow each other without padding, unlike world rows, so the offset is computed
    // from the width.
    const auto* frameRow = reinterpret_cast<const PF_Pixel16*>(still.FrameAtTime(0)->mPixels.data() +
                                                               std::size_t(96) * std::size_t(kWidth) * sizeof(PF_Pixel16));
    EXPECT_EQ(std::memcmp(&row[0], &frameRow[3], sizeof(PF_Pixel16) * (kWidth - 3)), 0);
    // The four channels joined by OR are zero only when each of them is.
    for (int x = kWidth - 3; x < kWidth; ++x) EXPECT_EQ(row[x].alpha | row[x].red | row[x].green | row[x].blue, 0) << x;
    for (PF_LayerDef& w : checkout) worlds.Release(&w);

    const auto* out = reinterpret_cast<const uint16_t*>(manyOut.mData.data());
    // Output pixel (x, y) is world pixel (x + 5, y - 7), RGBA from ARGB; rows above 7 are clear.
    EXPECT_EQ(out[(std::size_t(3) * (kWidth - 20) + 10) * 4 + 3], 0);
    // Output (10, 400) is world (15, 393). Checking fixed positions matters here, because the
    // comparison of one thread with many would also pass if both made the same shift.
    EXPECT_EQ(out[(std::size_t(400) * (kWidth - 20) + 10) * 4 + 0], FileFromSuite16(uint16_t(15 * 31)));
    EXPECT_EQ(out[(std::size_t(400) * (kWidth - 20) + 10) * 4 + 1], FileFromSuite16(uint16_t(393 * 41)));
    worlds.Release(&world);
    // Keeps the count of eight from carrying over into tests that run later in the same process.
    UseFileThreads(0);
}

TEST(KrvhostImages, TheLayerServerHoldsFramesBetweenTimesAndStaysWithinItsCache)
{
    TempFolder temp;
    for (int frame = 10; frame <= 14; ++frame) {
        ASSERT_TRUE(WriteTestImage(temp / ("f." + std::to_string(frame) + ".png"), 8, 4, 4, OIIO::TypeDesc::UINT8,
                                   RampPicture(8, 4, frame)));
    }
    FramePattern pattern;
    std::string error;
    ASSERT_TRUE(ParsePattern(temp / "f.%d.png", &pattern, &error));
    const std::optional<FrameRange> onDisk = FramesOnDisk(pattern);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->mFirst, 10);
    EXPECT_EQ(onDisk->mLast, 14);
    // One float frame takes 8 * 4 * 16 = 512 bytes.
    const std::size_t frameBytes = 8 * 4 * sizeof(PF_PixelFloat);
    FrameRate rate; // 24 fps: 100 units a frame
    // The sequence starts at frame 9, one before the first file, so time t asks for frame 9 + t /
    // 100, rounded down. The last argument limits the cache to two frames, 1024 bytes.
    LayerServer server(pattern, *onDisk, 9, rate, PF_PixelFormat_ARGB128, 8, 4, 2 * frameBytes);
    EXPECT_EQ(server.FrameAtTime(0), nullptr); // frame 9: before the files
    EXPECT_EQ(server.FrameAtTime(600), nullptr); // frame 15: after them
    const auto second = server.FrameAtTime(200); // frame 11
    ASSERT_TRUE(second);
    // 299 / 100 rounds down to 2, frame 11 again, and the server must hand back the very same
    // frame object.
    EXPECT_EQ(server.FrameAtTime(299), second); // between frames: the earlier one
    // Walks through all five files, 2560 bytes of frames against a limit of 1024, so earlier
    // frames have to leave the cache for the later ones to fit.
    for (int32_t time = 100; time <= 500; time += 100) {
        ASSERT_TRUE(server.FrameAtTime(time));
        EXPECT_LE(server.CachedBytes(), 2 * frameBytes);
    }
    // Times before and after the files were asked for above, and neither counts as an error.
    EXPECT_TRUE(server.TakeError().empty());

    // A checkout outside the frames is transparent.
    auto layer = server.Source({1, 1});
    testhost::ProblemLog problems;
    testhost::WorldAllocator worlds(problems);
    PF_LayerDef world{};
    testhost::WorldSpec request;
    request.mWidth = 8;
    request.mHeight = 4;
    ASSERT_EQ(worlds.Allocate(request, &world), PF_Err_NONE);
    // Bytes of 0xFF read as NaN in a float sample, which never equals 0, so the alpha check below
    // passes only if mFill clears the pixel.
    std::memset(world.data, 0xFF, size_t(world.rowbytes) * 4);
    layer->mFill(0, PF_LRect{0, 0, 8, 4}, world);
    EXPECT_EQ(static_cast<const PF_PixelFloat*>(world.data)[5].alpha, 0.0f);
    worlds.Release(&world);
}

} // namespace
} // namespace krvhost_test
