// The earlier "KRV Vo. Zizevid" (305) through the built krvhost: `info 305` lists its own rows
// under their old storage numbers, no light group, then the tracker and the chooser, with the
// obsolete flag; its drops at 1 s agree in the three depths within three 8-bit levels, colour
// weighted by alpha; the flags line goes to standard error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Serves the rendering test, which needs the picture; the `info` test below does without it and
// makes its own temporary folder.
class KrvhostVoZizevidObsolete : public KrvhostDistortFixture {};

TEST_F(KrvhostVoZizevidObsolete, EachDepthDrawsTheSameDropsAtOneSecond)
{
    // These follow the cases of the current filter's test, except that the Twirl case sets no
    // Noise, as there is no light group here.
    const std::vector<std::vector<std::string>> cases = {
        {"Radius X=20", "Radius Y=20"},
        {"Animation System=Twirl", "Direction=90", "Blob Death Size=1.5"},
        {"Animation System=Jet", "Producer@0s=10,10", "Producer@1s=45,30", "Extra=3"},
    };
    const std::vector<std::string> atOneSecond = {"--time", "1s", "--shot", "0-48"};
    for (const std::vector<std::string>& settings : cases) {
        SCOPED_TRACE(settings.front());
        const std::string in = mTemp / "in.png";
        // The filter is asked for by number because its name is shared with the current one, and
        // the name alone would not tell them apart.
        const std::vector<long> reference = RenderLevels(mTemp, "305", in, settings, "float", atOneSecond);
        ASSERT_EQ(reference.size(), mPicture.size());
        // Alpha is every fourth value, starting at index 3. Over five percent of the pixels must
        // have some, or the depth comparison below could pass on empty pictures.
        long covered = 0;
        for (std::size_t i = 3; i < reference.size(); i += 4) covered += reference[i] != 0;
        EXPECT_GT(covered, long(mPicture.size() / 4 / 20)) << "drops are drawn";
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> levels = RenderLevels(mTemp, "305", in, settings, depth, atOneSecond);
            EXPECT_LE(LargestAlphaWeightedDifference(levels, reference), 3.0) << depth;
        }
    }
}

TEST(KrvhostVoZizevidObsoleteInfo, InfoListsTheOldStorageNumbersAndTheObsoleteFlag)
{
    TempFolder temp;
    const std::vector<double> none;
    // Old and newer identifiers stand side by side: Radius X is 1 here but 0x7B0001 in the current
    // filter, and Producer is 3 against 0x7B0004, while Radius Scale is 0x7B0003 in both. Projects
    // find parameters by these numbers, so they must not be brought into line with each other. The
    // positions differ too: Radius Scale is row 4 here and row 5 there.
    ExpectInfoRows(temp, "305", "KRV Vo. Zizevid", 95,
                   {{2, 1, "Radius X", "slider", {0, 1024}, {0, 100}, {5}, 2, {}},
                    {4, 0x7B0003, "Radius Scale", "slider", {0, 1000}, {0, 500}, {100}, 1, {}},
                    {5, 3, "Producer", "point", none, none, {50, 50}, -1, {}},
                    {6, 4, "Direction", "angle", none, none, {360}, -1, {}},
                    {10, 0x7B0015, "Prestart (secs)", "slider", {-3000, 3000}, {0, 12}, {0}, 2, {}},
                    {14, 11, "Animation System", "popup", none, none, {1}, -1,
                     {"Explosive", "Fractal Explosive", "Twirl", "Twirly", "Vortex", "Fire", "(-", "Direction",
                      "Direction Normalized", "Bidirectional", "Bidirectional Normalized", "(-", "Jet", "Jet Sideways"},
                     true},
                    {15, 12, "Blob Influence", "slider", {0, 1}, {0, 1}, {1}, 1, {}},
                    {16, 0x7B0014, "Blob Displacement", "slider", {-10000, 10000}, {-300, 300}, {100}, 1, {}},
                    {18, 14, "Blob Birth Size", "slider", {0, 1024}, {0, 2}, {0.125}, 2, {}},
                    {20, 0x7B0016, "Growth Rate", "slider", {-1000, 1000}, {-100, 100}, {0}, 2, {}},
                    {21, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
                    {23, 0x84001A, "Base Blob Height", "checkbox", none, none, {1}, -1, {}},
                    {27, 0x840015, "", "group end", none, none, {}, -1, {}}},
                   nullptr, true, 30);
    // The JSON form is used this time, as the identifier, name and flags are read from it as
    // separate fields.
    const RunResult run = RunKrvhost(temp, {"info", "305", "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue doc = Document(run);
    EXPECT_EQ(doc["result"]["id"].mNumber, 305);
    EXPECT_EQ(doc["result"]["name"].mString, "KRV Vo. Zizevid");
    // The flags arrive as hexadecimal text, so they are parsed in base 16 and one bit is tested;
    // other bits may change without failing this line.
    EXPECT_TRUE(std::stoul(doc["result"]["out_flags"].mString, nullptr, 16) & 0x200000);
    // The same bit in decimal: 0x200000 is 2097152, the second number, and the first is 2097158,
    // which is 0x200006. The match includes the double spaces and the line end, so a change in
    // layout fails as well. The text is expected on standard error even though the run succeeds.
    EXPECT_NE(run.mErr.find("TVQ_GLOBAL_SETUP_FLAGS  2097158  2097152\n"), std::string::npos) << run.mErr;
}

} // namespace
} // namespace krvhost_test
