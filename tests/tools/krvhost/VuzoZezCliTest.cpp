// "KRV Vuzo Zez" through the built krvhost: the parameters `info` lists row by row (every one
// under its current identifier), the host's output flags, the brush keyed across the frame and
// the glue along a mask in the three depths within two 8-bit levels of float, and one worker
// against sixteen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

// Both the depth test and the worker test paint on the fixture's picture with the brush keys
// below.
class KrvhostVuzoZez : public KrvhostDistortFixture {};

// The brush moves from x 8 to x 49 at a constant height of 21 within one second. Entries with an
// '@' are keys and the others fixed values; WorkersAgree relies on that difference to pick out the
// keys.
const std::vector<std::string> kBrushAcross = {"Brush Position (Must Animate)@0s=8,21",
                                               "Brush Position (Must Animate)@1s=49,21", "Stroke Width=25",
                                               "Noise=0"};

TEST_F(KrvhostVuzoZez, EachDepthPaintsAlike)
{
    // No tolerance is passed, so the helper's default applies to both calls in this test.
    ExpectDepthsAgree("KRV Vuzo Zez", kBrushAcross, {"--time", "1s", "--shot", "1-48"});
    std::vector<std::string> masks = kBrushAcross;
    // The mask settings are added to a copy, so the brush keys stay in the list while Path Type
    // chooses the mask. The position runs from 0 to 360 in the rendered second, which takes the
    // stroke around the rectangle.
    masks.insert(masks.end(), {"Path Type=AE Mask", "AE Mask/Position@0s=0", "AE Mask/Position@1s=360"});
    ExpectDepthsAgree("KRV Vuzo Zez", masks, {"--time", "1s", "--shot", "1-48", "--mask", "closed 10,10 45,10 45,33 10,33"});
}

TEST_F(KrvhostVuzoZez, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    // The table leaves out some positions, such as 5, 7 and 10; the kinds of several of these are
    // checked by the loop further down. A parameter inserted in the middle therefore means
    // renumbering both this table and that loop.
    const std::vector<InfoRow> rows = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {3, 0x7A0117, "Path Type", "popup", none, none, {1}, -1, {"Brush Position", "AE Mask"}, true},
        {4, 0x870001, "Brush Position (Must Animate)", "point", none, none, {50, 50}, -1, {}},
        {6, 0x7A0119, "Choose Path", "popup", none, none, {1}, -1,
         {"All Paths Separate", "All Paths Combined", "Choose Single Path"}, true},
        {9, 0x7A011D, "Path Direction", "popup", none, none, {1}, -1,
         {"Forward", "Backward", "Forward_Backward", "Backward_Forward"}},
        {11, 0x870003, "Stroke Width", "slider", {0, 1024}, {0, 25}, {4}, 2, {}},
        {12, 0x870004, "Density", "slider", {0, 200}, {2, 100}, {25}, 2, {}},
        {13, 0x870005, "Time Span (secs)", "slider", {0, 3000}, {0, 20}, {0}, 2, {}},
        {14, 0x870006, "Reflection Amount", "slider", {0, 200}, {0, 150}, {100}, 2, {}},
        {15, 0x870007, "Blob Influence", "slider", {0, 100}, {0, 100}, {100}, 2, {}},
        {17, 0x870009, "Paint Action", "popup", none, none, {1}, -1, {"Plain", "Wobbly"}, true},
        {18, 0x87000A, "Wobble Width", "slider", {0, 1024}, {0, 10}, {2.5}, 2, {}},
        {19, 0x87000B, "Wobble Height", "slider", {0, 1024}, {0, 10}, {2.5}, 2, {}},
        {20, 0x87000C, "Wobble Speed", "slider", {0, 500}, {0, 100}, {25}, 2, {}},
        {21, 0x84001B, "Random Seed", "slider", {0, 32000}, {0, 32000}, {0}, 0, {}},
        {24, 0x840001, "Light/Shadow On", "checkbox", none, none, {1}, -1, {}, true},
        {26, 0x840003, "Light Type", "popup", none, none, {1}, -1, {"Distant", "Point"}, true},
        {27, 0x840004, "Elevation", "slider", {0, 500}, {0, 100}, {70}, 0, {}},
        {29, 0x840006, "Position", "point", none, none, {25, 25}, -1, {}},
        {32, 0x84000A, "Light Intensity", "slider", {0, 1000}, {0, 200}, {100}, 0, {}},
        {33, 0x84000B, "Light Color", "color", none, none, {255, 255, 255, 255}, -1, {}},
        {34, 0x84000C, "Ambient", "slider", {0, 100}, {0, 100}, {25}, 0, {}},
        {35, 0x84000D, "Diffuse", "slider", {0, 100}, {0, 100}, {75}, 0, {}},
        {36, 0x84000E, "Specular", "slider", {0, 100}, {0, 100}, {100}, 0, {}},
        {38, 0x840010, "Metallic", "slider", {0, 100}, {0, 100}, {50}, 0, {}},
        {39, 0x840011, "Noise", "slider", {0, 1000}, {0, 100}, {5}, 0, {}},
        {41, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {43, 0x840016, "Mask Result", "checkbox", none, none, {1}, -1, {}},
        {44, 0x840017, "Clip Height", "checkbox", none, none, {1}, -1, {}},
        {45, 0x840015, "", "group end", none, none, {}, -1, {}},
    };
    JsonValue params;
    ExpectInfoRows(mTemp, "KRV Vuzo Zez", "KRV Vuzo Zez", 113, rows, &params, true, 30, 1);
    // The groups and the mask path.
    for (auto [index, kind] : {std::pair{5, "group start"}, {7, "path"}, {10, "group end"}, {16, "group start"},
                               {22, "group end"}, {42, "group start"}, {45, "group end"}}) {
        // Looks the row up by its position in the list `info` gave. The pairs show the nesting:
        // the group opened at 5 holds the path at 7 and closes at 10, 16 closes at 22, and 42 at
        // 45. A list that is too short throws at this point.
        EXPECT_EQ(params.mArray.at(std::size_t(index))["kind"].mString, kind) << index;
    }
    const RunResult run = RunKrvhost(mTemp, {"info", "KRV Vuzo Zez", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    // The flags are matched as printed text, so a single changed bit fails the test. The whole
    // output is searched, while the failure message shows its first 200 characters.
    EXPECT_NE(run.mOut.find("out flags 0x4008016"), std::string::npos) << run.mOut.substr(0, 200);
}

// One worker and sixteen paint the same float image, noise on and off.
TEST_F(KrvhostVuzoZez, WorkersAgree)
{
    // The noise setting comes from this loop, which is why the "Noise=0" in kBrushAcross must not
    // reach the command line as well.
    for (const char* noise : {"Noise=0", "Noise=5"}) {
        std::vector<std::vector<float>> renders;
        for (const char* threads : {"1", "16"}) {
            // Both noise rounds use the same two file names; each image is read before the next
            // round replaces it.
            const std::string out = mTemp / (std::string("workers_") + threads + ".exr");
            std::vector<std::string> args = {"render", "KRV Vuzo Zez", mTemp / "in.png", "-o", out, "--depth", "float",
                                             "--out-type", "float", "--strict", "--time", "1s", "--shot", "1-48", "--threads", threads,
                                             "--set", noise, "--modules", KRVHOST_BUILT_MODULES};
            for (const std::string& key : kBrushAcross) {
                // Passes on the two Brush Position entries, which hold an '@', as --key arguments.
                // "Stroke Width=25" and "Noise=0" have none and are skipped.
                if (key.find('@') == std::string::npos) continue;
                args.insert(args.end(), {"--key", key});
            }
            // The stroke width was skipped with the fixed values, so it is given again here. It
            // repeats the number in kBrushAcross, and a change there has to be made here too if
            // both tests are to paint the same stroke.
            args.insert(args.end(), {"--set", "Stroke Width=25"});
            const RunResult run = RunKrvhost(mTemp, args);
            ASSERT_EQ(run.mExit, 0) << run.mErr;
            renders.push_back(ReadTestImage(out).mPixels);
        }
        // Guards against two empty images passing as equal. A failed run has already ended the
        // test by then, so both entries exist.
        ASSERT_FALSE(renders[0].empty());
        EXPECT_EQ(renders[0], renders[1]) << noise;
    }
}

} // namespace
} // namespace krvhost_test
