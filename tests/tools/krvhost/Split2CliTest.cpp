// "KRV Split 2" through the built krvhost: the parameters `info` lists row by row, renders in
// the three depths, the integer depths within two 8-bit levels of the float one, and the same
// from a state file whose sequence data is a legacy curve record, in either byte order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"
#include "LegacyCurveState.h"

namespace krvhost_test {
namespace {

// Checks that the effect's result does not depend on the pixel depth, nor on the byte order of a
// curve record loaded from a state file. The state test writes the record to the temporary folder,
// renders with it in each depth, and holds the results against one float render. A further render
// without the state shows that the loaded curve had an effect. The parameter test reads the parsed
// list a second time for the entries of the "Shape" chooser.
class KrvhostSplit2 : public KrvhostDistortFixture {};

TEST_F(KrvhostSplit2, EachDepthSplitsAlike)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Split 1=100", "Split 2=100"},
        {"Split 1=50", "Split 2=-100"},
        {"Split 1=200", "Point A=10,30", "Point B=50,10", "Undistort=20"},
    };
    for (const auto& settings : cases) {
        // The second setting is read without a size check, so a case added here needs at least two
        // settings.
        SCOPED_TRACE(settings.front() + ", " + settings[1]);
        ExpectDepthsAgree("KRV Split 2", settings);
    }
}

TEST_F(KrvhostSplit2, ALegacyRecordInTheStateRendersAlikeInEachDepthAndEitherOrder)
{
    // Filled in loop order: 0 to 2 are the native record in 8 bits, 16 bits and float, and 3 to 5
    // the big-endian one. The comparisons below rely on index 2 being the native float render.
    std::vector<std::vector<long>> renders;
    for (bool bigEndian : {false, true}) {
        const std::string state = mTemp / (bigEndian ? "big.state" : "native.state");
        WriteFile(state, LegacyState(238, bigEndian));
        for (const char* depth : {"8", "16", "float"}) {
            // The name carries the depth but not the byte order, so the second round overwrites
            // the first. That works because each file is read back into memory before the next
            // run.
            const std::string out = mTemp / (std::string("legacy_") + depth + ".png");
            const RunResult run = RunKrvhost(mTemp, {"render", "KRV Split 2", mTemp / "in.png", "-o", out, "--depth", depth,
                                                     "--out-type", "uint8", "--strict", "--set", "Split 1=100", "--set",
                                                     "Split 2=100", "--load-state", state, "--modules",
                                                     KRVHOST_BUILT_MODULES});
            ASSERT_EQ(run.mExit, 0) << depth << ": " << run.mErr;
            renders.emplace_back();
            // Each depth is written as uint8, so scaling by 255 and rounding recovers whole
            // levels: a stored 128 reads as about 0.50196 and becomes 128 again.
            for (float v : ReadTestImage(out).mPixels) renders.back().push_back(std::lround(v * 255.0f));
        }
    }
    const std::vector<long> plain = RenderLevels(mTemp, "KRV Split 2", mTemp / "in.png", {"Split 1=100", "Split 2=100"}, "float");
    for (std::size_t r = 0; r < renders.size(); ++r) {
        ASSERT_EQ(renders[r].size(), mPicture.size());
        long largest = 0;
        // The big-endian renders are measured against the native float one too, so a byte order
        // read wrongly shows up as a large difference.
        for (std::size_t i = 0; i < mPicture.size(); ++i) largest = std::max(largest, std::labs(renders[r][i] - renders[2][i]));
        EXPECT_LE(largest, 2) << "render " << r;
    }
    // If the state were ignored, all six renders would still agree with each other. Only this
    // comparison with the stateless render tells the two situations apart.
    EXPECT_NE(renders[2], plain) << "the record's curve, not the default bump";
}

TEST_F(KrvhostSplit2, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    JsonValue params;
    ExpectInfoRows(mTemp, "KRV Split 2", "KRV Split 2", 76,
                   {{2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
                    {3, 1, "Point A", "point", none, none, {50, 75}, -1, {}},
                    {4, 2, "Point B", "point", none, none, {50, 25}, -1, {}},
                    {5, 3, "Split 1", "slider", {-250, 250}, {0, 100}, {0}, 1, {}},
                    {6, 4, "Split 2", "slider", {-250, 250}, {0, 100}, {0}, 1, {}},
                    {7, 0x8E006B, "Curve Shape", "arbitrary data", none, none, {0}, -1, {}},
                    {8, 0x7A0008, "Undistort", "slider", {-10000, 10000}, {0, 100}, {0}, 1, {}}},
                   &params);
    std::vector<std::string> shapes;
    for (const JsonValue& p : params.mArray)
        if (p["name"].mString == "Shape")
            for (const JsonValue& item : p["items"].mArray) shapes.push_back(item.mString);
    // Must come before back(), which is undefined on an empty vector, as it would be if no
    // parameter were named "Shape".
    ASSERT_EQ(shapes.size(), 10u);
    EXPECT_EQ(shapes.back(), "Distance to Line");
}

} // namespace
} // namespace krvhost_test
