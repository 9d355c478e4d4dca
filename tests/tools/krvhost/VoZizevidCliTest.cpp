// "KRV Vo. Zizevid" through the built krvhost: the parameters `info` lists, the drops at 1 s
// in the three depths (within three 8-bit levels of float, colour counted by its alpha), drops
// along a mask, and one worker against sixteen.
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

// The tests take their input from mTemp / "in.png" and measure renders against mPicture, which
// counts as four values to a pixel with alpha last.
class KrvhostVoZizevid : public KrvhostDistortFixture {};

TEST_F(KrvhostVoZizevid, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    // These rows are a selection, not the whole list: the leading numbers jump, for instance from
    // 3 to 5 and from 7 to 12. They are positions, so a parameter inserted earlier shifts the rows
    // after it, while the identifiers beside them should stay put. In the popup lists "(-" counts
    // as an entry of its own and has to be kept in place.
    const std::vector<InfoRow> rows = {
        {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
        {3, 0x7B0001, "Radius X", "slider", {0, 1024}, {0, 100}, {5}, 2, {}},
        {5, 0x7B0003, "Radius Scale", "slider", {0, 1000}, {0, 500}, {100}, 1, {}},
        {6, 0x7A0117, "Path Type", "popup", none, none, {1}, -1, {"Producer", "AE Mask"}},
        {7, 0x7B0004, "Producer", "point", none, none, {50, 50}, -1, {}},
        {12, 0x7A011D, "Path Direction", "popup", none, none, {1}, -1,
         {"Forward", "Backward", "Forward_Backward", "Backward_Forward"}},
        {15, 0x7B0007, "Velocity", "slider", {-1024, 1024}, {0, 5}, {1}, 2, {}},
        {17, 0x7B0009, "Longevity (secs)", "slider", {0, 3000}, {0, 12}, {2}, 2, {}},
        {18, 0x7B0015, "Prestart (secs)", "slider", {-3000, 3000}, {0, 12}, {0}, 2, {}},
        {20, 0x7B000B, "Resistance", "slider", {0, 1024}, {0, 5}, {0}, 3, {}},
        {22, 0x7B000D, "Animation System", "popup", none, none, {1}, -1,
         {"Explosive", "Fractal Explosive", "Twirl", "Twirly", "Vortex", "Fire", "(-", "Direction",
          "Direction Normalized", "Bidirectional", "Bidirectional Normalized", "(-", "Jet", "Jet Sideways"},
         true},
        {24, 0x7B0014, "Blob Displacement", "slider", {-10000, 10000}, {-300, 300}, {100}, 1, {}},
        {25, 0x7B000F, "Influence Map", "popup", none, none, {3}, -1,
         {"Go out", "Come in", "Come in&out", "Go out sharp", "Constant"}},
        {28, 0x7B0016, "Growth Rate", "slider", {-1000, 1000}, {-100, 100}, {0}, 2, {}},
        {32, 0x840003, "Light Type", "popup", none, none, {1}, -1, {"Distant", "Point"}, true},
        {33, 0x840004, "Elevation", "slider", {0, 500}, {0, 100}, {70}, 0, {}},
        {40, 0x84000C, "Ambient", "slider", {0, 100}, {0, 100}, {10}, 0, {}},
        {41, 0x84000D, "Diffuse", "slider", {0, 100}, {0, 100}, {100}, 0, {}},
        {45, 0x840011, "Noise", "slider", {0, 1000}, {0, 100}, {5}, 1, {}},
        {47, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
        {49, 0x84001A, "Base Blob Height", "checkbox", none, none, {1}, -1, {}},
        {53, 0x840015, "", "group end", none, none, {}, -1, {}},
    };
    JsonValue params;
    ExpectInfoRows(mTemp, "KRV Vo. Zizevid", "KRV Vo. Zizevid", 121, rows, &params, true, 30);
    // A second run reads the plain text instead of the rows. The earlier filter 305 carries the
    // same name, so the number in brackets shows that looking up by name lands on 186.
    const RunResult run = RunKrvhost(mTemp, {"info", "KRV Vo. Zizevid", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    EXPECT_NE(run.mOut.find("KRV Vo. Zizevid (186)"), std::string::npos) << run.mOut.substr(0, 200);
}

TEST_F(KrvhostVoZizevid, EachDepthDrawsTheSameDrops)
{
    // Between them the cases cover a plain radius change, a turned animation system with another
    // death size, and a Producer that travels from 10,10 to 45,30 during the second before the
    // rendered frame.
    const std::vector<std::vector<std::string>> cases = {
        {"Radius X=20", "Radius Y=20"},
        {"Animation System=Twirl", "Direction=90", "Blob Death Size=1.5", "Noise=0"},
        {"Animation System=Jet", "Producer@0s=10,10", "Producer@1s=45,30", "Extra=3"},
    };
    for (const auto& settings : cases) {
        SCOPED_TRACE(settings.front());
        const std::string in = mTemp / "in.png";
        const std::vector<std::string> time = {"--time", "1s", "--shot", "0-48"};
        // The float render is the yardstick for both integer depths, so its size is asserted
        // before its values are put to use.
        const std::vector<long> reference = RenderLevels(mTemp, "KRV Vo. Zizevid", in, settings, "float", time);
        ASSERT_EQ(reference.size(), mPicture.size());
        // Counts the pixels whose alpha is not zero. More than a twentieth of the picture must be
        // covered: at 100 by 100 pixels that would be over 500. Without this, three blank renders
        // would agree and the test would pass.
        long covered = 0;
        for (std::size_t i = 3; i < reference.size(); i += 4) covered += reference[i] != 0;
        EXPECT_GT(covered, long(mPicture.size() / 4 / 20)) << "drops are drawn";
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> levels = RenderLevels(mTemp, "KRV Vo. Zizevid", in, settings, depth, time);
            EXPECT_LE(LargestAlphaWeightedDifference(levels, reference), 3.0) << depth;
        }
    }
}

TEST_F(KrvhostVoZizevid, DropsAlongAMask)
{
    // The position on the mask is keyed from 0 to 360 over the same second that is rendered, so
    // the drops are born along the rectangle given by --mask and not at one point.
    const std::vector<std::string> settings = {"Path Type=AE Mask", "AE Mask/Position@0s=0", "AE Mask/Position@1s=360"};
    const std::vector<std::string> args = {"--time", "1s", "--shot", "0-48", "--mask", "closed 10,10 45,10 45,33 10,33"};
    const std::string in = mTemp / "in.png";
    const std::vector<long> masked = RenderLevels(mTemp, "KRV Vo. Zizevid", in, settings, "float", args);
    // The comparison render has neither the settings nor the mask. If the path settings were
    // ignored, the two would come out alike and the inequality below would fail.
    const std::vector<long> plain = RenderLevels(mTemp, "KRV Vo. Zizevid", in, {}, "float", {"--time", "1s", "--shot", "0-48"});
    ASSERT_EQ(masked.size(), mPicture.size());
    long covered = 0;
    for (std::size_t i = 3; i < masked.size(); i += 4) covered += masked[i] != 0;
    // A fixed count of 20 pixels is enough here, a looser demand than the twentieth of the picture
    // in the test above.
    EXPECT_GT(covered, 20);
    EXPECT_NE(masked, plain);
    for (const char* depth : {"8", "16"})
        EXPECT_LE(LargestAlphaWeightedDifference(RenderLevels(mTemp, "KRV Vo. Zizevid", in, settings, depth, args), masked), 3.0)
            << depth;
}

TEST_F(KrvhostVoZizevid, WorkersAgree)
{
    // Noise is tried at 0 and at 5, its listed default, so agreement between worker counts is
    // checked with and without it.
    for (const char* noise : {"Noise=0", "Noise=5"}) {
        std::vector<std::vector<float>> renders;
        for (const char* threads : {"1", "16"}) {
            // The name holds the thread count but not the noise setting, so the second round
            // writes over the files of the first. That works because the pixels are read straight
            // after each run.
            const std::string out = mTemp / (std::string("workers_") + threads + ".exr");
            const RunResult run = RunKrvhost(mTemp, {"render", "KRV Vo. Zizevid", mTemp / "in.png", "-o", out, "--depth", "float",
                                                     "--out-type", "float", "--strict", "--time", "1s", "--shot", "0-48",
                                                     "--threads", threads, "--set", noise, "--modules", KRVHOST_BUILT_MODULES});
            ASSERT_EQ(run.mExit, 0) << run.mErr;
            renders.push_back(ReadTestImage(out).mPixels);
        }
        // Two empty images would compare equal, hence this check first. The comparison itself is
        // exact, with no tolerance: float pixels must not depend on how the work is shared out.
        ASSERT_FALSE(renders[0].empty());
        EXPECT_EQ(renders[0], renders[1]) << noise;
    }
}

} // namespace
} // namespace krvhost_test
