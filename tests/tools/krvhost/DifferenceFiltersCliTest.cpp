// "KRV Difference Blend" and "KRV Difference Wipe" through the built krvhost: the rows `info`
// lists (the Blend's "Compare" rows first, the layers' default -1), the renders in the three
// depths within two 8-bit levels with the second built-in picture as the layer, and the Wipe's
// diagnostic line on standard error once per render.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Checks the two difference filters by their listed rows, by the agreement of their depths and,
// for the Wipe, by what it prints. The row checks read the JSON list through two small helpers and
// compare by position, so a row inserted early shifts every later index. The render checks use the
// fixture's picture as input and the built-in "@reveal" picture as the second layer. The printing
// check renders a short sequence without an input file and searches standard error.
class KrvhostDifference : public KrvhostDistortFixture {};

JsonValue Params(const TempFolder& temp, const char* filter)
{
    // The exit code is checked with EXPECT because the ASSERT macros cannot be used in a function
    // that returns a value; after a failed run the output is still parsed.
    const RunResult run = RunKrvhost(temp, {"info", filter, "--json", "--modules", KRVHOST_BUILT_MODULES});
    EXPECT_EQ(run.mExit, 0) << run.mErr;
    return Document(run)["result"]["params"];
}

std::vector<std::string> Items(const JsonValue& p)
{
    std::vector<std::string> items;
    for (const JsonValue& item : p["items"].mArray) items.push_back(item.mString);
    return items;
}

TEST(KrvhostDifferenceInfo, TheRowsAsPublished)
{
    TempFolder temp;
    const JsonValue blend = Params(temp, "KRV Difference Blend");
    ASSERT_EQ(blend.mArray.size(), 84u);
    // In list order, which is not numeric order; they fill rows 2 to 7.
    const double compare[] = {0x9b0005, 0x9b0001, 0x9b0003, 0x9b0004, 0x9b0007, 0x9b0006};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(blend.mArray[2 + i]["id"].mNumber, compare[i]) << i;
    EXPECT_EQ(blend.mArray[9]["name"].mString, "Blend Layer");
    EXPECT_EQ(blend.mArray[9]["kind"].mString, "layer");
    EXPECT_EQ(blend.mArray[9]["default"].mNumber, -1.0);
    EXPECT_EQ(blend.mArray[10]["name"].mString, "Blend Limit");
    EXPECT_EQ(blend.mArray[10]["default"].mNumber, 15.0);
    EXPECT_EQ(blend.mArray[11]["default"].mNumber, 50.0);
    EXPECT_EQ(Items(blend.mArray[12]), (std::vector<std::string>{"RGB Independent", "RGB Combined"}));
    // Popup defaults count from 1, so 2 is the second item.
    EXPECT_EQ(blend.mArray[12]["default"].mNumber, 2.0) << "RGB Combined";
    EXPECT_EQ(Items(blend.mArray[13]), (std::vector<std::string>{"Blend over Source", "Source over Blend"}));
    EXPECT_EQ(blend.mArray[14]["items"].mArray.size(), 27u);
    EXPECT_EQ(blend.mArray[16]["id"].mNumber, double(0x74));
    EXPECT_EQ(blend.mArray[17]["id"].mNumber, double(0x400828));
    // The tracker starts at row 17 and has 37 rows, so the chooser starts at 17 + 37 = 54; its 30
    // rows end the list at 84.
    EXPECT_EQ(blend.mArray[54]["id"].mNumber, double(0x610021));

    const JsonValue wipe = Params(temp, "KRV Difference Wipe");
    ASSERT_EQ(wipe.mArray.size(), 16u);
    // The array index is the row index. The first two entries only fill places: the loop starts at
    // 2.
    const double ids[16] = {0,        1,        0x84002e, 0x710038, 0x7100b0, 0x7100af, 0x7100ab, 0x7100ac,
                            0x7100ad, 0x7100ae, 0x7100b1, 0x710039, 0x790038, 0x790036, 0x790037, 0x790039};
    for (std::size_t i = 2; i < 16; ++i) EXPECT_EQ(wipe.mArray[i]["id"].mNumber, ids[i]) << i;
    EXPECT_EQ(wipe.mArray[12]["name"].mString, "Layer to Reveal");
    EXPECT_EQ(wipe.mArray[12]["default"].mNumber, -1.0);
    EXPECT_EQ(Items(wipe.mArray[15]), (std::vector<std::string>{"Incoming on Top", "Outgoing on Top"}));
    EXPECT_EQ(Items(wipe.mArray[3]), (std::vector<std::string>{"Auto", "Pct. Done"}));
}

TEST_F(KrvhostDifference, EachDepthLimitsAlike)
{
    const std::vector<std::vector<std::string>> blend = {
        {},
        {"Blend Mode=RGB Independent", "Blend Limit=40"},
        {"Blend Order=Source over Blend", "Blend Limit=25"},
        {"Apply Mode=Multiply", "Apply Mix=50", "Blend Limit=60"},
    };
    for (const std::vector<std::string>& s : blend) {
        // The first case has no settings, and front() on an empty vector is undefined.
        SCOPED_TRACE(s.empty() ? "defaults" : s.front());
        // Besides agreeing within two levels, the float render must differ from the input in more
        // than 490 of its 9804 samples, so a case that leaves the picture alone fails.
        ExpectDepthsAgree("KRV Difference Blend", s, {"--layer", "Blend Layer=@reveal"});
    }
    const std::vector<std::vector<std::string>> wipe = {
        {"Percent Done=30"},
        {"Percent Done=60", "Blend Order=Outgoing on Top", "Blend Mode=RGB Independent"},
        {"Percent Done=90", "Mix Back Slope=20"},
    };
    for (const std::vector<std::string>& s : wipe) {
        SCOPED_TRACE(s.front());
        ExpectDepthsAgree("KRV Difference Wipe", s, {"--layer", "Layer to Reveal=@reveal"});
    }
}

TEST_F(KrvhostDifference, TheWipePrintsOneLinePerRender)
{
    const RunResult run = RunKrvhost(mTemp, {"render", "KRV Difference Wipe", "-o", mTemp / "w.%04d.png", "--size",
                                             "16x8", "--frames", "0-2", "--set", "Percent Done=25", "--layer",
                                             "Layer to Reveal=@reveal", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    std::size_t lines = 0;
    // The whole line is matched, padding and line end included, with the values for 25 percent:
    // 0.250, and 63.750 = 0.25 x 255. Both copies of the text must stay identical, and the search
    // resumes at at + 1 so that it moves past each match. Frames 0 to 2 give three lines.
    for (std::size_t at = run.mErr.find("renderPctDone   0.250 limit      63.750\n"); at != std::string::npos;
         at = run.mErr.find("renderPctDone   0.250 limit      63.750\n", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u) << run.mErr;
}

} // namespace
} // namespace krvhost_test
