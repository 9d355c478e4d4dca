// krvhost as a render farm runs it, on the test module: every row of the exit table, sheets in
// the format their name gives, memory that runs out while a frame is converted as the render's
// failure, the document a second stop signal leaves, and the help page of help.
#include <gtest/gtest.h>

#include <OpenImageIO/imageio.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CliFixture.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

namespace fs = std::filesystem;

// OpenImageIO names the format of the reader that accepted the file, so the answer comes from a
// file that really opened. One that is missing or that no reader accepts yields "(unreadable)",
// which equals no format name, so the caller's comparison fails with a readable message instead of
// dereferencing a null pointer.
std::string FormatOf(const std::string& path)
{
    auto in = OIIO::ImageInput::open(path);
    return in ? std::string(in->format_name()) : std::string("(unreadable)");
}

} // namespace

// The rows share one temporary folder and mostly one output name, so each pass of the loop has to
// leave the folder as it found it.
TEST_F(KrvhostCli, EachRowOfTheExitTable)
{
    const std::string input = Out("in.png");
    ASSERT_TRUE(WriteTestImage(input, 8, 6, 4, OIIO::TypeDesc::UINT8, RampPicture(8, 6, 1)));
    // Three frames on disk, 1 to 3, are what the rows about frame ranges count against: 2-5 starts
    // inside them and 7-8 starts after them.
    for (int f = 1; f <= 3; ++f) {
        char name[32];
        // The same pattern as `sequence` below, so frame 1 is seq.0001.png in both.
        std::snprintf(name, sizeof name, "seq.%04d.png", f);
        ASSERT_TRUE(WriteTestImage(Out(name), 8, 6, 4, OIIO::TypeDesc::UINT8, RampPicture(8, 6, f)));
    }
    const std::string sequence = Out("seq.%04d.png"), out = Out("out.png"), outs = Out("out.%04d.png");
    struct Case {
        std::vector<std::string> mArgs;
        int mExit;
        std::string mSaid;
        // The empty default lets a row leave the environment out.
        std::vector<std::string> mEnv = {};
    };
    const std::vector<Case> cases = {
        {{"render", "Test Gain", input, "-o", out}, 0, ""},
        {{"render", "Test Gain", input, "-o", out, "--set", "Gain=3.25"}, 1, "Gain 3.25 is refused."},
        {{"render", "Test Gain", input, "-o", out}, 1, "out of memory converting", {"KRVHOST_TEST_FAIL_CONVERSION=1"}},
        {{"render", "Test Gain", input, "-o", Out("w.exr"), "--whole-result"}, 1, "out of memory converting",
         {"KRVHOST_TEST_FAIL_CONVERSION=1"}},
        // An identifier the manifest does not list is a mistake in the command line.
        {{"render", "999", input, "-o", out}, 2, "unknown filter \"999\""},
        {{"render", "Test Gain", input, "-o", Out("out.xyz")}, 2, "unknown output format"},
        {{"render", "Test Gain", sequence, "-o", outs, "--frames", "1-3", "--shot", "1-2"}, 2, "outside the shot"},
        {{"render", "Test Gain", Out("missing.png"), "-o", out}, 3, "missing.png"},
        // Frames past the sequence on disk are missing input, whether they start inside it or not.
        {{"render", "Test Gain", sequence, "-o", outs, "--frames", "2-5"}, 3, "beyond the input's frames on disk 1-3"},
        {{"render", "Test Gain", sequence, "-o", outs, "--frames", "7-8"}, 3, "beyond the input's frames on disk 1-3"},
        {{"render", "Test Gain", input, "-o", Out("no/such/folder/out.png")}, 4, "does not exist"},
        {{"render", "Test Missing", input, "-o", out}, 5, "not served"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.mArgs) line += a + " ";
        const RunResult run = Run(c.mArgs, c.mEnv);
        EXPECT_EQ(run.mExit, c.mExit) << line << "\n" << run.mErr;
        // An empty mSaid is found at position 0 of any text, so the successful row passes whatever
        // was written to stderr.
        EXPECT_NE(run.mErr.find(c.mSaid), std::string::npos) << line << "\n" << run.mErr;
        // This holds only because the previous pass removed the file: the first row writes
        // out.png, and without the removal the second row would find it and fail.
        if (c.mExit != 0) EXPECT_FALSE(fs::exists(out)) << line;
        fs::remove(out);
        // Checked after failures as well as after success, so a render that stops half way must
        // clear up its temporary file too.
        EXPECT_TRUE(LeftoverTemporaries(mTemp.Path()).empty()) << line;
    }
}

TEST_F(KrvhostCli, SheetsAreWrittenInTheFormatTheirNameGives)
{
    // Two values of Gain make two cells, each 32 by 18 pixels.
    const std::vector<std::string> common = {"--vary", "Gain=0,1", "--size", "32x18", "--cell-size", "32x18"};
    const std::pair<const char*, const char*> formats[] = {
        {"s.png", "png"}, {"s.jpg", "jpeg"}, {"s.exr", "openexr"}, {"s.tif", "tiff"}, {"s.dpx", "dpx"}};
    for (const auto& [name, format] : formats) {
        std::vector<std::string> args = {"sheet", "Test Gain", "-o", Out(name)};
        args.insert(args.end(), common.begin(), common.end());
        const RunResult run = Run(args);
        EXPECT_EQ(run.mExit, 0) << name << ": " << run.mErr;
        // Compares what a reader finds in the file, so a sheet stored in one format under
        // another's extension is caught.
        EXPECT_EQ(FormatOf(Out(name)), format) << name;
        const TestImage sheet = ReadTestImage(Out(name));
        // Two cells side by side take 64 pixels; the sheet must be wider than that, which a single
        // cell or two stacked ones would not be.
        EXPECT_GT(sheet.mWidth, 2 * 32) << name;
    }
    // The whole result needs a format that records the layer's place, as for render.
    for (const char* name : {"w.png", "w.tif", "w.exr"}) {
        std::vector<std::string> args = {"sheet", "Test Gain", "-o", Out(name), "--whole-result"};
        args.insert(args.end(), common.begin(), common.end());
        EXPECT_EQ(Run(args).mExit, 0) << name;
    }
    // "bad.jpg.txt" shows that the last extension decides, not one inside the name. The two "badw"
    // names have formats that were written above and are refused here for --whole-result alone.
    for (const char* name : {"bad.xyz", "bad.jpg.txt", "badw.jpg", "badw.dpx"}) {
        std::vector<std::string> args = {"sheet", "Test Gain", "-o", Out(name)};
        // rfind with position 0 can match at the very start only, so this is a prefix test: true
        // for "badw.jpg", false for "bad.jpg.txt".
        if (std::string(name).rfind("badw", 0) == 0) args.push_back("--whole-result");
        args.insert(args.end(), common.begin(), common.end());
        const RunResult run = Run(args);
        EXPECT_EQ(run.mExit, 2) << name << ": " << run.mErr;
        EXPECT_FALSE(fs::exists(Out(name))) << name;
    }
    EXPECT_TRUE(LeftoverTemporaries(mTemp.Path()).empty());
}

TEST_F(KrvhostCli, ASecondSignalLeavesAFixedDocument)
{
    // The exit code follows from the signal's number: 128 + 2 = 130 for SIGINT and 128 + 15 = 143
    // for SIGTERM.
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // Frames of the previous round have to go, or its s.001.png would satisfy the check at the
        // end of this one. The dot in the prefix spares stderr.txt.
        for (const auto& entry : fs::directory_iterator(mTemp.Path())) {
            if (entry.path().filename().string().rfind("s.", 0) == 0) fs::remove(entry.path());
        }
        // Frame 1 is quick; the next is deaf to the first signal for 20 s.
        const int pid = StartKrvhost(mTemp, {"render", "Test Gain", "-o", mTemp / "s.%03d.png", "--frames", "1-3",
                                             "--size", "16x8", "--json", "--modules", mModules},
                                     {"KRV_FAKE_DEAF_MS=20000"});
        // The steady clock keeps the limit right if the system time is changed. After 60 s the
        // polling ends even if the line never came, and the checks below report what happened.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ReadFile(mTemp / "stderr.txt").find("frame 1 of 3 done") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Gives the program time to get from reporting frame 1 into the deaf frame 2.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(pid, signal);
        // Two pending signals of the same number merge into one on POSIX systems, so the first
        // needs time to be delivered before the second is sent.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(pid, signal);
        // The limit of 15 s is shorter than the 20 s of deafness, so a program that waited for
        // frame 2 to finish could not pass.
        const RunResult run = WaitKrvhostFor(mTemp, pid, 15.0);
        const int exit = 128 + signal;
        EXPECT_EQ(run.mExit, exit) << run.mErr;
        const JsonValue json = Document(run);
        EXPECT_FALSE(json["ok"].mBool);
        EXPECT_EQ(json["exit"].mNumber, exit);
        EXPECT_EQ(json["error"].mString, "interrupted");
        EXPECT_EQ(json["command"].mString, "render");
        // Has to stop the test on a mismatch, since the next line reads element 0. Frame 1 was
        // complete before the signals and stays listed; frame 2 was cut off and must be neither
        // listed nor on disk.
        ASSERT_EQ(json["files"].mArray.size(), 1u) << run.mOut;
        EXPECT_EQ(json["files"].mArray[0].mString, mTemp / "s.001.png");
        EXPECT_TRUE(fs::exists(mTemp / "s.001.png"));
        EXPECT_FALSE(fs::exists(mTemp / "s.002.png"));
        EXPECT_TRUE(LeftoverTemporaries(mTemp.Path()).empty());
    }
}

TEST_F(KrvhostCli, HelpHasAPageOfItsOwn)
{
    const RunResult run = Run({"help", "help"});
    EXPECT_EQ(run.mExit, 0) << run.mErr;
    EXPECT_NE(run.mOut.find("krvhost help [COMMAND]"), std::string::npos) << run.mOut;
    // A command that does not exist is a mistake in the command line, hence 2 as in the exit
    // table.
    EXPECT_EQ(Run({"help", "frobnicate"}).mExit, 2);
}

} // namespace krvhost_test
