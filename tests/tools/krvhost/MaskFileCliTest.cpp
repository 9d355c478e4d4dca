// krvhost --mask @FILE: masks read from a file (one a line, # comments, blank lines) render as
// the same masks given inline, keep their order among inline masks, hold a 4096-vertex curved
// mask no command line holds, and a bad line is a usage error naming the file's line and the
// vertex's column; a file that cannot be read is an input error.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "DepthRenders.h"

namespace krvhost_test {
namespace {

// A curved star of n vertices about (80, 60): x,y:inX,inY:outX,outY each.
std::string CurvedStar(int n, double outer, double inner)
{
    std::string text = "closed";
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * double(i) / double(n);
        const double r = i % 2 == 0 ? outer : inner;
        const double x = 80.0 + r * std::cos(a), y = 60.0 + r * std::sin(a);
        const double tx = -std::sin(a) * 3.0, ty = std::cos(a) * 3.0;
        char vertex[160];
        std::snprintf(vertex, sizeof vertex, " %.3f,%.3f:%.3f,%.3f:%.3f,%.3f", x, y, -tx, -ty, tx, ty);
        text += vertex;
    }
    return text;
}

// "KRV Channel Blur" limited by the pixel chooser to mask 2.
std::vector<std::string> BlurInMaskTwo()
{
    return {"Red Horizontal=15", "Green Vertical=15", "0x610021=On", "0x610023=2", "0x61000B=0"};
}

} // namespace

TEST(MaskFileCli, FileMasksRenderAsInlineMasks)
{
    const TempFolder temp;
    const std::string first = "closed 5,5 40,5 40,30", star = CurvedStar(200, 50.0, 20.0);
    WriteFile(temp / "masks.txt", "# two masks\n" + first + "   # the first\n\n   \t\n" + star + "\n");
    const std::vector<std::string> size = {"--size", "160x120"};
    for (const std::string depth : {"8", "float"}) {
        SCOPED_TRACE(depth);
        std::vector<std::string> inlineArgs = size, fileArgs = size, splitArgs = size;
        inlineArgs.insert(inlineArgs.end(), {"--mask", first, "--mask", star});
        fileArgs.insert(fileArgs.end(), {"--mask", "@" + (temp / "masks.txt")});
        WriteFile(temp / "star.txt", star + "\n");
        splitArgs.insert(splitArgs.end(), {"--mask", first, "--mask", "@" + (temp / "star.txt")});
        const std::vector<long> fromInline = RenderLevels(temp, "Channel Blur", "", BlurInMaskTwo(), depth, inlineArgs);
        const std::vector<long> fromFile = RenderLevels(temp, "Channel Blur", "", BlurInMaskTwo(), depth, fileArgs);
        const std::vector<long> fromBoth = RenderLevels(temp, "Channel Blur", "", BlurInMaskTwo(), depth, splitArgs);
        const std::vector<long> unmasked = RenderLevels(temp, "Channel Blur", "", {}, depth, size);
        ASSERT_FALSE(fromInline.empty());
        EXPECT_EQ(fromFile, fromInline);
        EXPECT_EQ(fromBoth, fromInline);
        // The star (mask 2) limits the blur: the render is neither the source nor empty of change.
        EXPECT_NE(fromInline, unmasked);
    }
}

TEST(MaskFileCli, HoldsAMaskTooLongForACommandLine)
{
    const TempFolder temp;
    const std::string star = CurvedStar(4096, 32000.0, 30.0);
    ASSERT_GT(star.size(), 150000u);
    WriteFile(temp / "star.txt", star + "\n");
    const RunResult info = RunKrvhost(temp, {"info", "Channel Blur", "--modules", KRVHOST_BUILT_MODULES, "--mask",
                                             "@" + (temp / "star.txt")});
    EXPECT_EQ(info.mExit, 0) << info.mErr;
    EXPECT_NE(info.mOut.find("mask 1  closed, 4096 vertices:"), std::string::npos);
    const std::string out = temp / "star.png";
    const RunResult render = RunKrvhost(temp, {"render", "Channel Blur", "-o", out, "--size", "64x48", "--modules",
                                               KRVHOST_BUILT_MODULES, "--set", "0x610021=On", "--set", "0x610023=1",
                                               "--mask", "@" + (temp / "star.txt"), "--quiet"});
    EXPECT_EQ(render.mExit, 0) << render.mErr;
    EXPECT_TRUE(std::filesystem::exists(out));
}

TEST(MaskFileCli, BadLinesAndFilesAreRefused)
{
    const TempFolder temp;
    WriteFile(temp / "bad.txt", "closed 1,1 5,5 9,1\n# fine so far\nopen 1,1 2,2x 3,3\n");
    WriteFile(temp / "empty.txt", "# nothing\n\n");
    struct Case {
        std::string mask;
        int exit;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"@" + (temp / "bad.txt"), 2, {"line 3", "column 10", "\"2,2x\""}},
        {"@" + (temp / "empty.txt"), 2, {"holds no mask"}},
        {"@" + (temp / "missing.txt"), 3, {"cannot read the mask file"}},
        {"@" + temp.Path(), 3, {"cannot read the mask file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        for (const char* command : {"render", "sheet", "info"}) {
            SCOPED_TRACE(command);
            const std::string out = temp / "out.png";
            std::vector<std::string> args = {command, "Channel Blur", "--modules", KRVHOST_BUILT_MODULES, "--mask", c.mask};
            if (std::string(command) != "info") args.insert(args.end(), {"-o", out, "--size", "32x24"});
            const RunResult run = RunKrvhost(temp, args);
            EXPECT_EQ(run.mExit, c.exit) << run.mErr;
            for (const std::string& s : c.said) EXPECT_NE(run.mErr.find(s), std::string::npos) << run.mErr;
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
}

} // namespace krvhost_test
