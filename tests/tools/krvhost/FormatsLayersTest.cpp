// What krvhost writes in each format from each module depth, the suite's size limit, and
// layers given with --layer, through the built program and the test module.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "CliFixture.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

namespace fs = std::filesystem;

// Opaque and gently graded, so a JPEG of it stays close.
std::vector<float> SmoothPicture(int width, int height)
{
    // Samples go row by row, four to a pixel. At 24 by 10 red runs from 40 to 86 and green from 90
    // to 117, whole 8-bit levels that a PNG stores without rounding. Red would pass 255 from a
    // width of 109 on.
    std::vector<float> samples;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            samples.insert(samples.end(), {float(40 + 2 * x) / 255, float(90 + 3 * y) / 255, 64.0f / 255, 1.0f});
        }
    }
    return samples;
}

// One picture goes through each pairing of format and module depth; the file's sample type, its
// channels and its values are then checked against the input.
TEST_F(KrvhostCli, TiffDpxAndJpegHoldEachModulesDepthAndGiveBackWhatWasRendered)
{
    constexpr int kWidth = 24, kHeight = 10;
    const std::vector<float> ramp = RampPicture(kWidth, kHeight, 5);
    const std::vector<float> smooth = SmoothPicture(kWidth, kHeight);
    // Both inputs are 8-bit files, so any difference found later comes from the render or the
    // output format and not from the source.
    ASSERT_TRUE(WriteTestImage(Out("ramp.png"), kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, ramp));
    ASSERT_TRUE(WriteTestImage(Out("smooth.png"), kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, smooth));
    struct Case {
        const char* mExtension;
        const char* mDepth;
        OIIO::TypeDesc mType;
        // Three channels also mark the lossy format; the loop below picks the input picture by it.
        int mChannels;
        double mTolerance; // largest difference from the input, 0 to 1
    };
    // An 8-bit picture through a copy: exact in 8 bits, within the 16-bit module's step (1/32768)
    // in 16 bits, exact in float. JPEG keeps colour only, lossily.
    const double eight = 0.5 / 255, sixteen = 1.0 / 32768, exact = 1e-6, jpeg = 4.0 / 255;
    // DPX holds no float samples, as its choices further down show, so a float render lands in 16
    // bits and gets that tolerance. JPEG is 8 bits whatever the module's depth.
    const std::vector<Case> cases = {
        {".tif", "8", OIIO::TypeDesc::UINT8, 4, eight},     {".tif", "16", OIIO::TypeDesc::UINT16, 4, sixteen},
        {".tif", "float", OIIO::TypeDesc::FLOAT, 4, exact}, {".dpx", "8", OIIO::TypeDesc::UINT8, 4, eight},
        {".dpx", "16", OIIO::TypeDesc::UINT16, 4, sixteen}, {".dpx", "float", OIIO::TypeDesc::UINT16, 4, sixteen},
        {".jpg", "8", OIIO::TypeDesc::UINT8, 3, jpeg},      {".jpg", "16", OIIO::TypeDesc::UINT8, 3, jpeg},
        {".jpg", "float", OIIO::TypeDesc::UINT8, 3, jpeg},
    };
    for (const Case& c : cases) {
        const bool lossy = c.mChannels == 3;
        const std::string out = Out(std::string("out_") + c.mDepth + c.mExtension);
        // No --out-type is given, so the sample type found in the file is the one krvhost chose
        // for the format and depth.
        const RunResult run =
            Run({"render", "Test Gain", Out(lossy ? "smooth.png" : "ramp.png"), "-o", out, "--depth", c.mDepth, "--strict"});
        ASSERT_EQ(run.mExit, 0) << out << ": " << run.mErr;
        const TestImage image = ReadTestImage(out);
        EXPECT_EQ(image.mType, c.mType) << out;
        // This check and the next must stop the test, since the loops index the samples by these
        // sizes.
        ASSERT_EQ(image.mChannels, c.mChannels) << out;
        ASSERT_EQ(image.mWidth * image.mHeight, kWidth * kHeight) << out;
        const std::vector<float>& input = lossy ? smooth : ramp;
        double worst = 0;
        for (std::size_t p = 0; p < std::size_t(kWidth * kHeight); ++p) {
            for (int channel = 0; channel < c.mChannels; ++channel) {
                // The strides differ: the file has mChannels samples to a pixel and the input has
                // 4. Green of pixel 10 is sample 10 * 3 + 1 = 31 in a JPEG and 10 * 4 + 1 = 41 in
                // the input.
                worst = std::max(worst, std::fabs(double(image.mPixels[p * std::size_t(c.mChannels) + std::size_t(channel)]) -
                                                  double(input[p * 4 + std::size_t(channel)])));
            }
        }
        EXPECT_LE(worst, c.mTolerance) << out;
    }
    // The type can be asked for where the format holds it, and is refused with the choices where
    // not (OpenImageIO writes a TIFF asked in half as float).
    ASSERT_EQ(Run({"render", "Test Gain", Out("ramp.png"), "-o", Out("wide.tif"), "--out-type", "float"}).mExit, 0);
    EXPECT_EQ(ReadTestImage(Out("wide.tif")).mType, OIIO::TypeDesc::FLOAT);
    struct Refused {
        const char* mName;
        const char* mType;
        const char* mChoices;
    };
    // Each row asks for a type its format does not hold and expects the list of those it does.
    // Exit 2 marks this as a mistake in the command line, and no file may be left behind.
    for (const Refused& r : {Refused{"deep.jpg", "uint16", "(uint8)"}, Refused{"half.tif", "half", "(uint8, uint16, float)"},
                             Refused{"half.dpx", "float", "(uint8, uint16)"}}) {
        const RunResult refused = Run({"render", "Test Gain", Out("ramp.png"), "-o", Out(r.mName), "--out-type", r.mType});
        EXPECT_EQ(refused.mExit, 2) << r.mName;
        EXPECT_NE(refused.mErr.find(r.mChoices), std::string::npos) << refused.mErr;
        EXPECT_FALSE(fs::exists(Out(r.mName)));
    }
}

TEST_F(KrvhostCli, SixteenBitFilesComeBackThroughTheSuitesScale)
{
    // File values through the 16-bit module: 65535 is the suite's 32768, rounded both ways.
    const std::vector<int> values = {0, 1, 2, 32767, 32768, 65533, 65534, 65535};
    std::vector<float> samples;
    // Red and green carry the value; blue stays 0 and alpha full, so the color is not scaled by
    // transparency.
    for (const int v : values) samples.insert(samples.end(), {float(v) / 65535, float(v) / 65535, 0.0f, 1.0f});
    const int width = int(values.size());
    ASSERT_TRUE(WriteTestImage(Out("in.tif"), width, 1, 4, OIIO::TypeDesc::UINT16, samples));
    const RunResult run = Run({"render", "Test Gain", Out("in.tif"), "-o", Out("out.tif"), "--strict"});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const TestImage image = ReadTestImage(Out("out.tif"));
    ASSERT_EQ(image.mType, OIIO::TypeDesc::UINT16);
    ASSERT_EQ(image.mWidth, width);
    for (int x = 0; x < width; ++x) {
        // Works out the trip by hand. File value 1 is 0.50001 on the suite's scale, rounds to 1
        // and returns as 2; 65534 becomes 32767 and returns as 65533; 65535 becomes 32768 and
        // returns unchanged. The comparison below is exact, so rounding the other way in either
        // direction fails.
        const long suite = std::lround(values[size_t(x)] * 32768.0 / 65535.0);
        const long file = std::lround(double(suite) * 65535.0 / 32768.0);
        EXPECT_EQ(std::lround(image.mPixels[size_t(x) * 4] * 65535.0), file) << values[size_t(x)];
    }
}

TEST_F(KrvhostCli, InputsBeyondTheSuitesLargestSideAreRefusedBeforeRendering)
{
    // 16384 is one more than the limit, tried once as a width and once as a height. The third
    // picture sits on the limit of 16383 and must pass.
    ASSERT_TRUE(WriteTestImage(Out("wide.png"), 16384, 1, 4, OIIO::TypeDesc::UINT8, std::vector<float>(16384 * 4, 0.5f)));
    ASSERT_TRUE(WriteTestImage(Out("tall.png"), 1, 16384, 4, OIIO::TypeDesc::UINT8, std::vector<float>(16384 * 4, 0.5f)));
    ASSERT_TRUE(WriteTestImage(Out("largest.png"), 16383, 2, 4, OIIO::TypeDesc::UINT8, std::vector<float>(16383 * 8, 0.5f)));
    for (const char* name : {"wide.png", "tall.png"}) {
        const RunResult run = Run({"render", "Test Gain", Out(name), "-o", Out("out.png")});
        EXPECT_EQ(run.mExit, 3) << name;
        EXPECT_NE(run.mErr.find("16383"), std::string::npos) << run.mErr;
        // The progress line must be missing, which shows that no frame was finished before the
        // refusal.
        EXPECT_EQ(run.mErr.find("frame 1 of 1 done"), std::string::npos) << run.mErr;
        EXPECT_FALSE(fs::exists(Out("out.png")));
    }
    const RunResult largest = Run({"render", "Test Gain", Out("largest.png"), "-o", Out("largest_out.png"), "--strict"});
    ASSERT_EQ(largest.mExit, 0) << largest.mErr;
    EXPECT_EQ(ReadTestImage(Out("largest_out.png")).mWidth, 16383);
    // The same limit gives another exit code here: an oversized input file is a problem with the
    // input, 3, while an oversized --size is a mistake in the command line, 2.
    const RunResult size = Run({"render", "Test Gain", "-o", Out("out.png"), "--size", "16384x8"});
    EXPECT_EQ(size.mExit, 2);
    EXPECT_NE(size.mErr.find("16383"), std::string::npos) << size.mErr;
    EXPECT_TRUE(LeftoverTemporaries(mTemp.Path()).empty());
}

// The test module's "Matte" gives the result its alpha.
TEST_F(KrvhostCli, LayersAreServedByNameStillOrSequenceAtTheFramesTime)
{
    constexpr int kWidth = 6, kHeight = 4;
    const std::vector<float> picture = RampPicture(kWidth, kHeight, 1);
    ASSERT_TRUE(WriteTestImage(Out("in.png"), kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, picture));
    // Alpha is frame * 40 + p for pixel p, 0 to 23. Frame 1 covers 40 to 63, frame 2 80 to 103,
    // frame 3 120 to 143, and the still, made as frame 5, 200 to 223. The ranges do not overlap
    // and stay below 255, so the alpha of a result tells which matte was served and whether its
    // pixels kept their places.
    const auto matte = [&](int frame) {
        std::vector<float> samples;
        for (int p = 0; p < kWidth * kHeight; ++p) samples.insert(samples.end(), {0, 0, 0, float(frame * 40 + p) / 255});
        return samples;
    };
    // Takes every fourth sample from index 3 on, so it needs a picture of four channels. Rounding
    // to whole levels allows an exact comparison.
    const auto alphaOf = [&](const std::string& path) {
        const TestImage image = ReadTestImage(path);
        std::vector<long> alpha;
        for (std::size_t i = 3; i < image.mPixels.size(); i += 4) alpha.push_back(std::lround(image.mPixels[i] * 255));
        return alpha;
    };
    // The same formula as matte, kept in whole levels so that no float rounding enters the
    // expectation.
    const auto expected = [&](int frame) {
        std::vector<long> alpha;
        for (int p = 0; p < kWidth * kHeight; ++p) alpha.push_back(frame * 40 + p);
        return alpha;
    };
    ASSERT_TRUE(WriteTestImage(Out("still.png"), kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, matte(5)));
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_TRUE(WriteTestImage(Out("matte." + std::to_string(frame) + ".png"), kWidth, kHeight, 4, OIIO::TypeDesc::UINT8,
                                   matte(frame)));
    }

    // The parameter is written "matte" here and "Matte" in the sequence below; both must find it,
    // so case does not matter in the name.
    RunResult run = Run({"render", "Test Gain", Out("in.png"), "-o", Out("still_out.png"), "--layer", "matte=" + Out("still.png"),
                         "--strict"});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    EXPECT_EQ(alphaOf(Out("still_out.png")), expected(5));
    const TestImage colour = ReadTestImage(Out("still_out.png"));
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        ASSERT_EQ(std::lround(colour.mPixels[i] * 255), std::lround(picture[i] * 255)) << i; // colour untouched
    }

    // Frame N of the shot takes the matte's frame N; past the matte's frames it is transparent.
    run = Run({"render", "Test Gain", Out("in.png"), "-o", Out("seq.#.png"), "--shot", "1-4", "--frames", "1-4", "--layer",
               "Matte=" + Out("matte.%d.png"), "--strict"});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    // The shot has four frames and the matte three. If one matte were reused for the whole shot,
    // frame 2 would show 40 to 63 instead of 80 to 103.
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(alphaOf(Out("seq." + std::to_string(frame) + ".png")), expected(frame)) << frame;
    }
    // All 24 alphas must be zero: the last matte is not held past its end, which would give 120 to
    // 143.
    EXPECT_EQ(alphaOf(Out("seq.4.png")), std::vector<long>(kWidth * kHeight, 0));

    struct Refused {
        std::string mLayer;
        int mExit;
        std::string mSaid;
    };
    // The first two name parameters that exist but take no layer. The misspelt "Mate" must be
    // answered with the right name, and a value without an equals sign with the option concerned.
    // A file that does not exist is missing input, so its code is 3 and not 2.
    for (const Refused& r : {Refused{"Gain=" + Out("still.png"), 2, "not a layer parameter"},
                             Refused{"Input=" + Out("still.png"), 2, "not a layer parameter"},
                             Refused{"Mate=" + Out("still.png"), 2, "\"Matte\""},
                             Refused{"Matte", 2, "--layer"},
                             Refused{"Matte=" + Out("none.png"), 3, "none.png"}}) {
        const RunResult refused = Run({"render", "Test Gain", Out("in.png"), "-o", Out("refused.png"), "--layer", r.mLayer});
        EXPECT_EQ(refused.mExit, r.mExit) << r.mLayer << ": " << refused.mErr;
        EXPECT_NE(refused.mErr.find(r.mSaid), std::string::npos) << refused.mErr;
        // Each refusal has to come before the output is created. The rows share one name, so a
        // file left by one would also fail those after it.
        EXPECT_FALSE(fs::exists(Out("refused.png"))) << r.mLayer;
    }
}

} // namespace
} // namespace krvhost_test
