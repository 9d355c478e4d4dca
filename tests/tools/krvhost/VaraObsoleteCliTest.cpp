// The earlier "KRV Vara" (303) through the built krvhost: `info 303` lists its own rows (no
// header) before the tracker and the chooser, and its strands agree in the three depths
// within three 8-bit levels, colour weighted by alpha.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Renders the filter addressed by its number, 303, and checks that its strands look alike at each
// depth. The float render is the reference: it must first show enough strands, then the 8-bit and
// 16-bit renders are measured against it. The parameter list is checked apart from this, without
// the fixture or its picture.
class KrvhostVaraObsolete : public KrvhostDistortFixture {};

TEST_F(KrvhostVaraObsolete, EachDepthGrowsTheSameStrands)
{
    const std::vector<std::vector<std::string>> cases = {
        {"Density=400"},
        {"Density=300", "Length=10", "Spreading=0", "Weight=1"},
    };
    for (const std::vector<std::string>& settings : cases) {
        SCOPED_TRACE(settings.back());
        const std::string in = mTemp / "in.png";
        const std::vector<long> reference = RenderLevels(mTemp, "303", in, settings, "float");
        ASSERT_EQ(reference.size(), mPicture.size());
        // Blank renders would agree at each depth, so the reference must show strands. Levels come
        // four to a pixel with alpha at 3, 7, 11 and so on; with 4000 levels there are 1000
        // pixels, and more than 50 must have some alpha.
        long covered = 0;
        for (std::size_t i = 3; i < reference.size(); i += 4) covered += reference[i] != 0;
        EXPECT_GT(covered, long(mPicture.size() / 4 / 20)) << "strands are drawn";
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> levels = RenderLevels(mTemp, "303", in, settings, depth);
            EXPECT_LE(LargestAlphaWeightedDifference(levels, reference), 3.0) << depth;
        }
    }
}

// GoogleTest does not allow TEST and TEST_F in one suite, hence the separate suite name and the
// local temporary folder.
TEST(KrvhostVaraObsoleteInfo, InfoListsTheOwnRowsThenTheTrackerAndTheChooser)
{
    TempFolder temp;
    const std::vector<double> none;
    // Popup defaults count from one, so 5 in "Base Hairfall on" is "Luminance".
    ExpectInfoRows(temp, "303", nullptr, 94,
                   {{1, 0x810004, "Hairfall Map", "group start", none, none, {}, -1, {}},
                    {3, 2, "Base Hairfall on", "popup", none, none, {5}, -1,
                     {"Red", "Green", "Blue", "Alpha", "Luminance", "Lightness", "Hue", "Saturation"}},
                    {4, 3, "Map Smoothness", "slider", {0, 1000}, {0.25, 25}, {10}, 2, {}},
                    {8, 9, "Density", "slider", {0, 10000}, {0, 400}, {200}, 2, {}},
                    {9, 5, "Length", "slider", {0, 500}, {0, 100}, {25}, 2, {}},
                    {11, 7, "Weight", "slider", {-100, 100}, {-1, 1}, {0.25}, 2, {}},
                    {18, 0xD, "Light Angle", "angle", none, none, {45}, -1, {}},
                    {25, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}}},
                   nullptr, true, 31);
}

} // namespace
} // namespace krvhost_test
