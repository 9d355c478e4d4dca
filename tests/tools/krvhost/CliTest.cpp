// krvhost as users and farms run it: the built program started on temporary folders, its
// files checked with OpenImageIO. Renders use the test module (module/) so they run end to
// end whatever filters the suite serves; the listing and the all-filters runs use the built
// modules and grow with them.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>
#include <tuple>

#include "CliFixture.h"
#include "ImageFiles.h"
#include "shell/common/FilterTable.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"
#include "tools/krvhost/Options.h"

namespace krvhost_test {
namespace {

namespace fs = std::filesystem;

// Holds three sources together: the rows krvhost prints, the filter table linked into the test,
// and the module's own answer to a setup call. Row i of the listing must be entry i of the table,
// so the order is checked as well as the content.
TEST(KrvhostBuiltModules, ListsTheTablesRowsAndServesWhatTheModuleAnswers)
{
    TempFolder temp;
    const RunResult run = RunKrvhost(temp, {"list", "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue json = Document(run);
    const std::vector<JsonValue>& rows = json["result"].mArray;
    ASSERT_EQ(rows.size(), GetFilterTable().size());
    ASSERT_EQ(rows.size(), 137u);

    testhost::LoadedModule module(std::string(KRVHOST_BUILT_MODULES) + "/KRV7_AE_Float_64.so", true);
    ASSERT_TRUE(module.IsUsable()) << module.Error();
    testhost::Host host;
    host.UseModule(module);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FilterTableEntry& entry = GetFilterTable()[i];
        EXPECT_EQ(rows[i]["id"].mNumber, entry.id);
        EXPECT_EQ(rows[i]["name"].mString, entry.displayName);
        EXPECT_EQ(rows[i]["category"].mString, entry.category);
        EXPECT_EQ(rows[i]["obsolete_twin"].mNumber, entry.obsoleteTwinOf);
        // Served means that the module's setup for this id returns something other than
        // PF_Err_INVALID_INDEX, so a filter whose setup fails with another error still counts as
        // served.
        testhost::Dispatcher probe(host.AddEffect(uint32_t(entry.id)));
        const PF_Err err = probe.GlobalSetup();
        EXPECT_EQ(rows[i]["served"].mBool, err != PF_Err_INVALID_INDEX) << entry.displayName;
        if (err == PF_Err_NONE) probe.GlobalSetdown();
    }
}

// One test per depth and quarter of the served filters, so they run side by side and each stays
// well inside its time limit on a loaded machine as filters are added.
constexpr int kServedShards = 4;
class KrvhostBuiltModulesDepth : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(KrvhostBuiltModulesDepth, EveryServedFilterRendersAtItsDefaults)
{
    const std::string& depth = std::get<0>(GetParam());
    const int shard = std::get<1>(GetParam());
    TempFolder temp;
    const RunResult list = RunKrvhost(temp, {"list", "--served", "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(list.mExit, 0) << list.mErr;
    const JsonValue listed = Document(list);
    const std::vector<JsonValue>& rows = listed["result"].mArray;
    // Each shard steps through the list from its own offset: with 10 served rows, shard 1 takes
    // rows 1, 5 and 9. Together the four shards cover each row once, and a shard beyond the end of
    // a short list passes without rendering.
    for (std::size_t i = std::size_t(shard); i < rows.size(); i += kServedShards) {
        const JsonValue& row = rows[i];
        const std::string out = temp / "out.png";
        const RunResult run = RunKrvhost(temp, {"render", row["name"].mString, "-o", out, "--size", "320x180", "--strict",
                                                "--depth", depth, "--json", "--modules", KRVHOST_BUILT_MODULES});
        EXPECT_EQ(run.mExit, 0) << row["name"].mString << " " << depth << ": " << run.mErr;
        const TestImage image = ReadTestImage(out);
        EXPECT_EQ(image.mWidth, 320);
        EXPECT_EQ(image.mHeight, 180);
        // PNG holds no float samples, so the float render is written with 16 bits like the 16-bit
        // one.
        EXPECT_EQ(image.mType, depth == "8" ? OIIO::TypeDesc::UINT8 : OIIO::TypeDesc::UINT16);
        // No suite message, the host's checks clean.
        EXPECT_TRUE(Document(run)["warnings"].mArray.empty()) << run.mOut;
    }
}

INSTANTIATE_TEST_SUITE_P(EachDepth, KrvhostBuiltModulesDepth,
                         ::testing::Combine(::testing::Values(std::string("8"), std::string("16"), std::string("float")),
                                            ::testing::Range(0, kServedShards)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, int>>& info) {
                             // googletest accepts letters, digits and underscores here and needs
                             // each name to be unique: depth 8 with shard 0 becomes
                             // Bits8_Quarter0, and float with shard 3 becomes Float_Quarter3.
                             const std::string& depth = std::get<0>(info.param);
                             return (depth == "float" ? std::string("Float") : "Bits" + depth) + "_Quarter" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The served list is read first and then used as the set of files to expect, so a newly served
// filter is looked for in the demo folder without a change here.
TEST(KrvhostBuiltModules, DemoWritesOneFullHdFilePerServedFilter)
{
    TempFolder temp;
    const RunResult list = RunKrvhost(temp, {"list", "--served", "--json", "--modules", KRVHOST_BUILT_MODULES});
    const JsonValue listed = Document(list);
    const std::size_t served = listed["result"].mArray.size();
    // The sheets render in the golden-sheet tests.
    const RunResult run =
        RunKrvhost(temp, {"demo", "-o", temp / "demo", "--no-sheets", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    std::size_t files = 0;
    for (const JsonValue& row : listed["result"].mArray) {
        std::string name = row["name"].mString;
        std::replace(name.begin(), name.end(), ' ', '_');
        const TestImage image = ReadTestImage(temp / ("demo/" + name + ".png"));
        EXPECT_EQ(image.mWidth, 1920) << name;
        EXPECT_EQ(image.mHeight, 1080) << name;
        ++files;
    }
    EXPECT_EQ(files, served);
    // With no served filter the loop above checks nothing, so the run must at least say why it
    // wrote no picture.
    if (served == 0) {
        EXPECT_NE(run.mOut.find("no filter is served"), std::string::npos) << run.mOut;
    }
}

// One table drives the failing command lines. A case gives the arguments, the exit status and
// texts that standard error must contain; afterwards neither the output, nor a preset, nor a
// temporary file may exist. The cases share one output path, so a case that wrote it would also
// fail the ones after it.
TEST_F(KrvhostCli, ErrorsExitWithTheirCodeNameTheChoicesAndLeaveNothing)
{
    const std::string input = Out("in.png");
    ASSERT_TRUE(WriteTestImage(input, 8, 6, 4, OIIO::TypeDesc::UINT8, RampPicture(8, 6, 1)));
    const std::string out = Out("out.png");
    fs::create_directories(Out("folder"));
    // A folder with a picture's extension shows that the refusal comes from what stands at the
    // path, not from the missing extension of the plain folder.
    fs::create_directories(Out("folder.png"));
    struct Case {
        std::vector<std::string> mArgs;
        // As the cases use it: 1 for a failure inside the filter, 2 for a wrong command line, 3
        // for an input that cannot be used, 4 for an output that cannot be written, and 5 for a
        // filter that is not served.
        int mExit;
        std::vector<std::string> mSaid;
    };
    // The Gain values mark a boundary: 4.5 lies outside the declared 0 to 4 and is caught as a
    // usage error with 2, while 3.25 and 3.5 are in range, reach the module and end with 1.
    const std::vector<Case> cases = {
        {{"render", "Test Gian", input, "-o", out}, 2, {"KRV Test Gain"}},
        {{"render", "Test Gain", input, "-o", out, "--set", "Gane=1"}, 2, {"\"Gain\"", "\"Mode\""}},
        {{"render", "Test Gain", input, "-o", out, "--set", "Mode=Divide"}, 2, {"\"Multiply\"", "\"Invert\""}},
        {{"render", "Test Gain", input, "-o", out, "--set", "Mode=2"}, 2, {"\"Invert\""}},
        {{"render", "Test Gain", input, "-o", out, "--set", "Gain=4.5"}, 2, {"from 0 to 4", "slider 0 to 2"}},
        {{"render", "Test Gain", input, "-o", out, "--set", "Colour=1,2,3"}, 2, {"\"Spot/Colour\"", "\"Other/Colour\""}},
        {{"render", "Test Gain", input, "-o", out, "--set", "Spot/Colour=1,2,300"}, 2, {"0 to 255"}},
        {{"render", "Test Gain", input, "-o", out, "--key", "Opaque@1s=on"}, 2, {"cannot vary"}},
        {{"render", "Test Gain", input, "-o", out, "--frames", "1-3"}, 2, {"placeholder"}},
        {{"render", "Test Gain", input, "-o", out, "--time", "2x"}, 2, {"48f"}},
        {{"render", "Test Gain", input, "-o", out, "--bogus"}, 2, {"--set", "--frames"}},
        {{"render", "Test Gain", Out("missing.png"), "-o", out}, 3, {"missing.png"}},
        {{"render", "Test Gain", input, "-o", Out("no/such/folder/out.png")}, 4, {"does not exist"}},
        {{"render", "Test Gain", input, "-o", Out("folder")}, 4, {"folder is a folder"}},
        {{"render", "Test Gain", input, "-o", Out("folder.png")}, 4, {"folder.png is a folder"}},
        {{"sheet", "Test Gain", input, "-o", Out("folder.png")}, 4, {"folder.png is a folder"}},
        {{"render", "Test Missing", input, "-o", out}, 5, {"not served"}},
        {{"render", "Test Gain", input, "-o", out, "--set", "Gain=3.25"}, 1, {"Gain 3.25 is refused."}},
        // An alert frame posted through the host UI suite: the frame answered success.
        {{"render", "Test Gain", input, "-o", out, "--set", "Gain=3.5"}, 1, {"is an alert: Alerte dessin\xC3\xA9" "e."}},
        // The test module has no preset header: never a render without the preset asked for.
        {{"render", "Test Gain", input, "-o", out, "--preset", input}, 1, {"preset header did not answer"}},
        {{"render", "Test Gain", input, "-o", out, "--preset", Out("none.kvs")}, 3, {"none.kvs"}},
        {{"preset", "save", "Test Gain", "-o", Out("p.kvs")}, 1, {"did not answer the Save button"}},
        {{"preset", "save", "Test Gain", "-o", Out("p.kva")}, 2, {"--key"}},
        {{"preset", "save", "Test Gain", "-o", Out("p.txt")}, 2, {".kvs", ".kva", ".kvp"}},
        {{"preset", "save", "Test Gain", "-o", Out("no/such/folder/p.kvs")}, 4, {"does not exist"}},
        {{"preset", "load", "Test Gain", "-o", Out("p.kvs")}, 2, {"save"}},
        {{"frobnicate"}, 2, {"list", "render"}},
    };
    for (const Case& c : cases) {
        const RunResult run = Run(c.mArgs);
        std::string line;
        for (const std::string& a : c.mArgs) line += a + " ";
        EXPECT_EQ(run.mExit, c.mExit) << line << "\n" << run.mErr;
        for (const std::string& said : c.mSaid) {
            EXPECT_NE(run.mErr.find(said), std::string::npos) << line << "\n" << run.mErr;
        }
        EXPECT_FALSE(fs::exists(out)) << line;
        EXPECT_FALSE(fs::exists(Out("p.kvs"))) << line;
        EXPECT_TRUE(LeftoverTemporaries(mTemp.Path()).empty()) << line;
    }
}

// The test module's header (KRV_FAKE_PRESET_HEADER) answers only at the Load and Save places.
TEST_F(KrvhostCli, PresetsGoThroughTheHeadersButtonsAndTheirPanels)
{
    const std::vector<std::string> header{"KRV_FAKE_PRESET_HEADER=1"};
    const std::string preset = Out("gain.kvs");
    // The literal is split after \xA9 because a hex escape takes as many hex digits as follow, and
    // the e of the name is one.
    const RunResult saved = Run({"preset", "save", "Test Gain", "--set", "Gain=2", "--set", "Dur\xC3\xA9" "e=2.5", "-o", preset}, header);
    ASSERT_EQ(saved.mExit, 0) << saved.mErr;
    EXPECT_NE(saved.mErr.find("save panel"), std::string::npos) << saved.mErr;
    ASSERT_TRUE(fs::exists(preset));

    const RunResult loaded = Run({"render", "Test Gain", "-o", Out("p.png"), "--size", "8x4", "--preset", preset}, header);
    EXPECT_EQ(loaded.mExit, 0) << loaded.mErr;
    EXPECT_TRUE(fs::exists(Out("p.png")));
    // The load changed the supervised "Durée": supervised as any change, it set "Angle".
    const RunResult info = Run({"info", "Test Gain", "--preset", preset, "--at", "0f", "--json"}, header);
    ASSERT_EQ(info.mExit, 0) << info.mErr;
    const JsonValue json = Document(info);
    const std::vector<JsonValue>& params = json["result"]["params"].mArray;
    // The indices below are positions in the listing, so the count is asserted first: a control
    // added to the test module could shift them, and a shorter list would be read past its end.
    ASSERT_EQ(params.size(), 14u);
    // The saved 2.5 comes back as Durée, and the angle that follows from it reads 25, though none
    // of the runs names Angle in its arguments.
    EXPECT_EQ(params[12]["value"].mString, "2.5");
    EXPECT_EQ(params[11]["value"].mString, "25");

    // A file that is no preset of this filter counts as bad input, status 3, and the filter's own
    // message reaches standard error.
    WriteFile(Out("other.kvs"), "another filter\n");
    const RunResult refused = Run({"render", "Test Gain", "-o", Out("r.png"), "--size", "8x4", "--preset", Out("other.kvs")}, header);
    EXPECT_EQ(refused.mExit, 3);
    EXPECT_NE(refused.mErr.find("This preset is for another filter."), std::string::npos) << refused.mErr;
    EXPECT_FALSE(fs::exists(Out("r.png")));
    EXPECT_TRUE(LeftoverTemporaries(mTemp.Path()).empty());
}

TEST_F(KrvhostCli, DamagedOrMissingManifestIsAModuleError)
{
    // The data row has three tab-separated fields where the rows of MakeTestModuleFolder have
    // five.
    WriteFile(mModules + "/KRV7_filters.txt", "# KRV7 filters 1\n900\tonly three\tfields\n");
    EXPECT_EQ(Run({"list"}).mExit, 5);
    fs::remove(mModules + "/KRV7_filters.txt");
    const RunResult run = Run({"render", "Test Gain", "-o", Out("out.png"), "--json"});
    EXPECT_EQ(run.mExit, 5);
    EXPECT_FALSE(Document(run)["ok"].mBool);
}

TEST_F(KrvhostCli, AtUnitGainEveryDepthCopiesAnEightBitPngExactly)
{
    const std::string input = Out("in.png");
    const std::vector<float> picture = RampPicture(37, 23, 4);
    ASSERT_TRUE(WriteTestImage(input, 37, 23, 4, OIIO::TypeDesc::UINT8, picture));
    for (const char* depth : {"8", "16", "float"}) {
        const std::string out = Out(std::string("copy_") + depth + ".png");
        const RunResult run = Run({"render", "KRV Test Gain", input, "-o", out, "--depth", depth, "--out-type", "uint8", "--strict"});
        ASSERT_EQ(run.mExit, 0) << run.mErr;
        const TestImage image = ReadTestImage(out);
        ASSERT_EQ(image.mPixels.size(), picture.size()) << depth;
        for (std::size_t i = 0; i < picture.size(); ++i) {
            // Samples are read as 0 to 1, so both sides return to 8-bit levels before they are
            // compared. The check is exact, and as an assertion it stops at the first wrong one of
            // 37 * 23 * 4 = 3404 samples.
            ASSERT_EQ(std::lround(image.mPixels[i] * 255), std::lround(picture[i] * 255)) << depth << " sample " << i;
        }
    }
}

TEST_F(KrvhostCli, ReadsTheCommonFormatsAndKeepsOpenExrPremultiplied)
{
    const std::vector<float> picture = RampPicture(16, 8, 2);
    struct Format {
        const char* mName;
        OIIO::TypeDesc mType;
        int mChannels;
    };
    for (const Format& f : {Format{"in.tif", OIIO::TypeDesc::UINT16, 4}, Format{"in.exr", OIIO::TypeDesc::HALF, 4},
                            Format{"in.dpx", OIIO::TypeDesc::UINT16, 4}, Format{"in.jpg", OIIO::TypeDesc::UINT8, 3}}) {
        std::vector<float> samples;
        for (std::size_t i = 0; i < picture.size(); i += 4) {
            for (int c = 0; c < f.mChannels; ++c) samples.push_back(picture[i + size_t(c)]);
        }
        ASSERT_TRUE(WriteTestImage(Out(f.mName), 16, 8, f.mChannels, f.mType, samples)) << f.mName;
        const RunResult run = Run({"render", "Test Gain", Out(f.mName), "-o", Out(std::string("out_") + f.mName + ".exr")});
        EXPECT_EQ(run.mExit, 0) << f.mName << ": " << run.mErr;
    }
    // OpenEXR stores premultiplied colour: through a copy it comes back as stored.
    const TestImage in = ReadTestImage(Out("in.exr"));
    const TestImage out = ReadTestImage(Out("out_in.exr.exr"));
    ASSERT_EQ(in.mPixels.size(), out.mPixels.size());
    for (std::size_t i = 0; i < in.mPixels.size(); ++i) {
        // i - i % 4 + 3 is the alpha of the pixel that sample i belongs to: for i = 6 that is 7.
        // Where alpha is 0 the colour is expected to return as 0 whatever was stored, since
        // dividing by alpha cannot recover it; alpha itself is compared in each case.
        const bool colourUnderZero = i % 4 != 3 && in.mPixels[i - i % 4 + 3] == 0;
        EXPECT_NEAR(out.mPixels[i], colourUnderZero ? 0.0f : in.mPixels[i], 2e-3f) << i;
    }
}

TEST_F(KrvhostCli, ChunksOfAShotEqualOneRunFileForFile)
{
    for (int frame = 1; frame <= 20; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "seq.%04d.png", frame);
        ASSERT_TRUE(WriteTestImage(Out(name), 12, 8, 4, OIIO::TypeDesc::UINT8, RampPicture(12, 8, frame)));
    }
    // --shot tells each chunk the full range it belongs to. The middle chunk, frames 8 to 14, has
    // no key inside it: its Gain depends on the keys at 5f and 18f, so a chunk that looked at its
    // own range alone would give other values.
    const std::vector<std::string> keys = {"--key", "Gain@5f=0.5", "--key", "Gain@18f=1.5", "--shot", "1-20"};
    const auto render = [&](const std::string& frames, const std::string& out) {
        std::vector<std::string> args = {"render", "Test Gain", Out("seq.%04d.png"), "-o", Out(out), "--frames", frames};
        args.insert(args.end(), keys.begin(), keys.end());
        const RunResult run = Run(args);
        EXPECT_EQ(run.mExit, 0) << run.mErr;
        return run;
    };
    const RunResult whole = render("1-20", "one.####.png");
    render("1-7", "chunk.####.png");
    render("8-14", "chunk.####.png");
    render("15-20", "chunk.####.png");
    for (int frame = 1; frame <= 20; ++frame) {
        char one[32], chunk[32];
        std::snprintf(one, sizeof one, "one.%04d.png", frame);
        std::snprintf(chunk, sizeof chunk, "chunk.%04d.png", frame);
        const TestImage a = ReadTestImage(Out(one));
        const TestImage b = ReadTestImage(Out(chunk));
        // Two empty pictures would compare equal, so the first is checked for content.
        ASSERT_FALSE(a.mPixels.empty()) << one;
        EXPECT_EQ(a.mPixels, b.mPixels) << frame;
    }
    // Standard error is no terminal here: one line per frame.
    EXPECT_NE(whole.mErr.find("krvhost: frame 1 of 20 done"), std::string::npos) << whole.mErr;
    EXPECT_NE(whole.mErr.find("krvhost: frame 20 of 20 done"), std::string::npos) << whole.mErr;
}

TEST_F(KrvhostCli, AChainOfStatesEqualsOneRunAndAForeignStateIsRefused)
{
    // Renders frames of the same 20-frame shot with the test module in its stateful mode, so that
    // a frame depends on the ones rendered before it.
    const auto render = [&](const std::string& frames, const std::string& out, std::vector<std::string> extra) {
        std::vector<std::string> args = {"render", "Test Gain", "-o", Out(out), "--frames", frames, "--shot", "1-20",
                                         "--size", "8x4"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args, {"KRV_FAKE_STATEFUL=1"});
    };
    ASSERT_EQ(render("1-20", "one.##.png", {}).mExit, 0);
    ASSERT_EQ(render("1-10", "chain.##.png", {"--save-state", Out("state.bin")}).mExit, 0);
    const RunResult chained = render("11-20", "chain.##.png", {"--load-state", Out("state.bin")});
    ASSERT_EQ(chained.mExit, 0) << chained.mErr;
    // This run starts at frame 11 with no state. It has to differ from the full run; otherwise the
    // chain's equality would prove nothing about the state.
    ASSERT_EQ(render("11-20", "fresh.##.png", {}).mExit, 0);
    for (int frame = 11; frame <= 20; ++frame) {
        const std::string n = std::to_string(frame);
        EXPECT_EQ(ReadTestImage(Out("one." + n + ".png")).mPixels, ReadTestImage(Out("chain." + n + ".png")).mPixels) << n;
        EXPECT_NE(ReadTestImage(Out("one." + n + ".png")).mPixels, ReadTestImage(Out("fresh." + n + ".png")).mPixels) << n;
    }
    std::string foreign = ReadFile(Out("state.bin"));
    // Swaps the filter id 900 for another number of the same length, so the file keeps its size
    // and just the owner is wrong.
    foreign.replace(foreign.find(" 900\n"), 5, " 217\n");
    WriteFile(Out("foreign.bin"), foreign);
    EXPECT_EQ(render("11-20", "x.##.png", {"--load-state", Out("foreign.bin")}).mExit, 3);
    std::string damaged = ReadFile(Out("state.bin"));
    damaged.pop_back();
    WriteFile(Out("damaged.bin"), damaged);
    const RunResult refused = render("11-20", "x.##.png", {"--load-state", Out("damaged.bin")});
    EXPECT_EQ(refused.mExit, 3);
    EXPECT_NE(refused.mErr.find("The saved state is damaged."), std::string::npos) << refused.mErr;
    EXPECT_FALSE(fs::exists(Out("x.11.png")));
}

TEST_F(KrvhostCli, QuietSuccessPrintsNothingAndJsonIsOneDocumentEitherWay)
{
    const RunResult quiet = Run({"render", "Test Gain", "-o", Out("q.png"), "--size", "32x18", "--quiet"});
    EXPECT_EQ(quiet.mExit, 0);
    EXPECT_EQ(quiet.mOut, "");
    EXPECT_EQ(quiet.mErr, "");
    const std::vector<std::vector<std::string>> commands = {
        {"list", "--json"},
        {"info", "Test Gain", "--json"},
        {"info", "Nope", "--json"},
        {"render", "Test Gain", "-o", Out("j.png"), "--size", "32x18", "--json"},
        {"render", "Test Gain", "-o", Out("j.png"), "--set", "Gain=9", "--json"},
        {"render", "Test Gain", "-o", Out("j.png"), "--set", "Gain=3.25", "--json"},
        {"demo", "-o", Out("demo"), "--json"},
    };
    // The list mixes commands that succeed with ones that fail, such as Nope and Gain=9. In both
    // cases standard output must hold one document whose exit repeats the process status and whose
    // ok is true for status 0 alone.
    for (const std::vector<std::string>& args : commands) {
        const RunResult run = Run(args);
        const JsonValue json = Document(run);
        EXPECT_EQ(json["schema"].mNumber, 1) << args[0];
        EXPECT_EQ(json["exit"].mNumber, run.mExit) << args[0];
        EXPECT_EQ(json["ok"].mBool, run.mExit == 0) << args[0];
    }
}

TEST_F(KrvhostCli, InfoShowsTheDeclaredRecordsAndKeyedValues)
{
    const RunResult run = Run({"info", "Test Gain", "--json", "--shot", "1-101", "--key", "Gain@1f=0", "--key", "Gain@101f=2",
                               "--key", "Angle@48f=90", "--at", "48f", "--set", "Mode=Invert"});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue json = Document(run);
    const std::vector<JsonValue>& params = json["result"]["params"].mArray;
    ASSERT_EQ(params.size(), 14u);
    EXPECT_EQ(params[1]["name"].mString, "Gain");
    EXPECT_EQ(params[1]["kind"].mString, "slider");
    EXPECT_EQ(params[1]["valid"].mArray[1].mNumber, 4);
    EXPECT_NEAR(std::stod(params[1]["value"].mString), 0.94, 1e-4); // 47 of 100 frames along 0...2
    EXPECT_EQ(params[2]["items"].mArray.size(), 3u);
    // A popup's value shows its number counted from 1 and then the item: Invert is the third of
    // three.
    EXPECT_EQ(params[2]["value"].mString, "3 (Invert)");
    EXPECT_EQ(params[3]["flags"].mArray[0].mString, "cannot-vary");
    EXPECT_EQ(params[5]["group"].mString, "Spot");
    EXPECT_EQ(params[8]["group"].mString, "Other");
    EXPECT_EQ(params[11]["value"].mString, "90"); // 48f lands on the frame numbered 48
    EXPECT_EQ(params[12]["name"].mString, "Dur\xC3\xA9" "e"); // decoded from Mac OS Roman
    EXPECT_EQ(params[12]["kind"].mString, "float slider");
    EXPECT_EQ(params[13]["kind"].mString, "layer");

    // Names are found as shown; other system encodings still give valid UTF-8.
    EXPECT_EQ(Run({"render", "Test Gain", "-o", Out("d.png"), "--size", "8x4", "--set", "dur\xC3\xA9" "e=2"}).mExit, 0);
    const RunResult japanese = Run({"info", "Test Gain", "--json"}, {"KRV_SYSTEM_ENCODING=japanese"});
    EXPECT_EQ(japanese.mExit, 0);
    Document(japanese);
}

// The cubic through (t0, v0), its handles and (t1, v1) at time t, found by bisection on s.
double CubicAt(const double x[4], const double y[4], double t)
{
    // Bisection relies on the time growing with s, which holds while the handles lie in order
    // between the two keys.
    double low = 0, high = 1;
    const auto at = [](const double p[4], double s) {
        const double r = 1 - s;
        return r * r * r * p[0] + 3 * r * r * s * p[1] + 3 * r * s * s * p[2] + s * s * s * p[3];
    };
    // A hundred halvings of the interval from 0 to 1 go past the precision of a double, so the
    // error left is that of the arithmetic.
    for (int i = 0; i < 100; ++i) {
        const double mid = (low + high) / 2;
        (at(x, mid) < t ? low : high) = mid;
    }
    return at(y, (low + high) / 2);
}

TEST_F(KrvhostCli, KeysHoldStepAndBezierFollowsTheCubicThroughInfoAt)
{
    // Each call starts a new run with the same four keys and reads Gain, the listing's parameter
    // 1, at one time. The JSON value is text, hence stod.
    const auto valueAt = [&](const std::string& time) {
        const RunResult run = Run({"info", "Test Gain", "--json", "--key", "Gain@0f=0:hold", "--key", "Gain@24f=2:bezier",
                                   "--key", "Gain@48f=0", "--key", "Gain@72f=1:linear", "--at", time});
        EXPECT_EQ(run.mExit, 0) << run.mErr;
        const JsonValue json = Document(run);
        return std::stod(json["result"]["params"].mArray.at(1)["value"].mString);
    };
    EXPECT_EQ(valueAt("0f"), 0);
    EXPECT_EQ(valueAt("23f"), 0); // hold: the step comes at the next key
    EXPECT_EQ(valueAt("24f"), 2);
    // 24f to 48f: speed 0, influence 1/3 out of the bezier key; the linear side's handle on the
    // straight line at one third.
    const double x[4] = {24, 24 + 24.0 / 3, 48 - 24.0 / 3, 48};
    // The value handles are 2 and 2/3, at 32f and 40f. At 36f s is 0.5, and the curve gives 0.125
    // * 2 + 0.375 * 2 + 0.375 * 2/3 = 1.25, where a straight line would give 1, so the test can
    // tell bezier from linear.
    const double y[4] = {2, 2, 2.0 / 3, 0};
    for (int frame : {27, 33, 36, 45}) {
        EXPECT_NEAR(valueAt(std::to_string(frame) + "f"), CubicAt(x, y, frame), 1e-4) << frame;
    }
    EXPECT_NEAR(valueAt("60f"), 0.5, 1e-4); // linear to linear: the straight line
}

TEST_F(KrvhostCli, OutOfMemoryAtTheThirdFrameKeepsTheFirstTwo)
{
    // The variable brings on the out-of-memory error while frame 3 is rendered; frames 1 and 2 are
    // written by then and must survive the failure.
    const RunResult run = Run({"render", "Test Gain", "-o", Out("f.%d.png"), "--frames", "1-5", "--size", "16x8", "--json"},
                              {"KRVHOST_TEST_FAIL_WORLD_AFTER=4"});
    EXPECT_EQ(run.mExit, 1) << run.mErr;
    EXPECT_TRUE(fs::exists(Out("f.1.png")));
    EXPECT_TRUE(fs::exists(Out("f.2.png")));
    EXPECT_FALSE(fs::exists(Out("f.3.png")));
    EXPECT_NE(run.mErr.find("4 (out of memory)"), std::string::npos) << run.mErr;
    EXPECT_EQ(Document(run)["failed_frame"].mNumber, 3);
    EXPECT_TRUE(LeftoverTemporaries(mTemp.Path()).empty());
}

// Frames are written beside the next render: a frame that cannot be put in place (its name is
// a folder) still ends the run with the output status, the frames before it in place and no
// temporary file left.
TEST_F(KrvhostCli, AFrameTheWriterCannotPlaceEndsTheRunWithTheOutputStatus)
{
    // A folder occupies the name of frame 3, with a child in it, so that a check can show the run
    // neither replaced nor emptied it.
    fs::create_directories(Out("f.3.png/taken"));
    const RunResult run = Run({"render", "Test Gain", "-o", Out("f.%d.png"), "--frames", "1-6", "--size", "64x36"});
    EXPECT_EQ(run.mExit, 4) << run.mErr;
    EXPECT_NE(run.mErr.find("f.3.png"), std::string::npos) << run.mErr;
    EXPECT_TRUE(fs::exists(Out("f.1.png")));
    EXPECT_TRUE(fs::exists(Out("f.2.png")));
    EXPECT_TRUE(fs::is_directory(Out("f.3.png/taken")));
    // The done line belongs to a frame that is in place, so frame 3 must not get one even if its
    // render finished.
    EXPECT_EQ(run.mErr.find("frame 3 of 6 done"), std::string::npos) << run.mErr;
    EXPECT_TRUE(LeftoverTemporaries(mTemp.Path()).empty());
}

// Starts a long render, sends the signal once frame 1 is done, and checks that krvhost ends in
// time, with its JSON document written, the stopped frame absent and the finished one kept.
void StopsOnSignal(KrvhostCli& test, TempFolder& temp, const std::string& modules, int signal, int exit)
{
    const int pid = StartKrvhost(temp, {"render", "Test Gain", "-o", temp / "s.%03d.png", "--frames", "1-100", "--size", "16x8",
                                        "--json", "--modules", modules},
                                 {"KRV_FAKE_SLOW_MS=300"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // stderr.txt grows while krvhost runs, so polling it shows when frame 1 is done. After 20
    // seconds the loop gives up and the signal is sent regardless; the checks below then decide.
    while (ReadFile(temp / "stderr.txt").find("frame 1 of 100 done") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto sent = std::chrono::steady_clock::now();
    kill(pid, signal);
    const RunResult run = WaitKrvhost(temp, pid);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(2));
    // WaitKrvhost reports a process killed by the signal with the same number, 128 + 2 = 130 for
    // SIGINT, so the status alone does not show an orderly stop. The JSON document does.
    EXPECT_EQ(run.mExit, exit) << run.mErr;
    const JsonValue json = Document(run);
    const int stopped = int(json["failed_frame"].mNumber);
    // Frame 1 was reported done before the signal, so the earliest frame that can be stopped is 2.
    EXPECT_GE(stopped, 2);
    EXPECT_EQ(json["suite_error"].mNumber, 517);
    char name[32];
    std::snprintf(name, sizeof name, "s.%03d.png", stopped);
    EXPECT_FALSE(fs::exists(temp / name));
    EXPECT_TRUE(fs::exists(temp / "s.001.png"));
    EXPECT_TRUE(LeftoverTemporaries(temp.Path()).empty());
    EXPECT_EQ(json["warnings"].mArray.size(), 0u) << run.mOut; // torn down, no leak reported
    (void)test;
}

TEST_F(KrvhostCli, SigintStopsTheRenderWithin2Seconds) { StopsOnSignal(*this, mTemp, mModules, SIGINT, 130); }
TEST_F(KrvhostCli, SigtermStopsWith143) { StopsOnSignal(*this, mTemp, mModules, SIGTERM, 143); }

TEST_F(KrvhostCli, SheetsHaveARowPerDepthAndACellPerSetting)
{
    // Three Gain values in three depths make a grid of 3 by 3 cells. The sheet must be larger than
    // the 192 by 108 pixels the cells take up by themselves.
    const RunResult varied = Run({"sheet", "Test Gain", "-o", Out("vary.png"), "--vary", "Gain=0,1,2", "--depth", "all",
                                  "--size", "64x36", "--cell-size", "64x36", "--json"});
    ASSERT_EQ(varied.mExit, 0) << varied.mErr;
    const TestImage sheet = ReadTestImage(Out("vary.png"));
    EXPECT_GT(sheet.mWidth, 3 * 64);
    EXPECT_GT(sheet.mHeight, 3 * 36);
    EXPECT_EQ(Document(varied)["result"]["rows"].mNumber, 3);

    // A line of a cells file is a label, a bar and settings divided by semicolons. Lines starting
    // with # are comments, and nothing after the bar means the defaults.
    WriteFile(Out("cells.txt"), "# two cells\nplain | \ninverted | Mode=Invert; Gain=0.5\n");
    EXPECT_EQ(Run({"sheet", "Test Gain", "-o", Out("cells.png"), "--cells", Out("cells.txt"), "--size", "64x36"}).mExit, 0);
    WriteFile(Out("bad.txt"), "no bar here\n");
    // The statuses follow the error table: a line without a bar or a value outside 0 to 4 is a
    // usage error, 2, and a cells file that does not exist is an input error, 3.
    EXPECT_EQ(Run({"sheet", "Test Gain", "-o", Out("bad.png"), "--cells", Out("bad.txt")}).mExit, 2);
    EXPECT_EQ(Run({"sheet", "Test Gain", "-o", Out("bad.png"), "--cells", Out("none.txt")}).mExit, 3);
    EXPECT_EQ(Run({"sheet", "Test Gain", "-o", Out("bad.png"), "--vary", "Gain=9"}).mExit, 2);
    EXPECT_FALSE(fs::exists(Out("bad.png")));
    EXPECT_TRUE(LeftoverTemporaries(mTemp.Path()).empty());
}

// A cell shows what a written frame shows: colours above 1 are limited before they are laid
// over the checkerboard, so a bright translucent pixel stays translucent.
TEST_F(KrvhostCli, SheetCellsLimitColoursAboveOneAsWrittenFramesDo)
{
    auto flat = [](float level, float alpha) {
        std::vector<float> samples;
        for (int i = 0; i < 16 * 8; ++i) samples.insert(samples.end(), {level, level, level, alpha});
        return samples;
    };
    // 153 / 255 is 0.6, which a Gain of 2 lifts to 1.2; limited to 1 it must equal the second
    // picture, which starts at 1 and keeps it. The alpha is 0.4 in both. Unlimited, the colour
    // would add 1.2 * 0.4 = 0.48 over the checkerboard instead of 0.4.
    ASSERT_TRUE(WriteTestImage(Out("dim.png"), 16, 8, 4, OIIO::TypeDesc::UINT8, flat(153 / 255.0f, 102 / 255.0f)));
    ASSERT_TRUE(WriteTestImage(Out("full.png"), 16, 8, 4, OIIO::TypeDesc::UINT8, flat(1.0f, 102 / 255.0f)));
    WriteFile(Out("doubled.txt"), "cell | Gain=2\n");
    WriteFile(Out("plain.txt"), "cell | Gain=1\n");
    for (const char* depth : {"float", "16"}) {
        ASSERT_EQ(Run({"sheet", "Test Gain", Out("dim.png"), "-o", Out("doubled.png"), "--cells", Out("doubled.txt"),
                       "--depth", depth})
                      .mExit,
                  0);
        ASSERT_EQ(Run({"sheet", "Test Gain", Out("full.png"), "-o", Out("plain.png"), "--cells", Out("plain.txt"),
                       "--depth", depth})
                      .mExit,
                  0);
        const TestImage doubled = ReadTestImage(Out("doubled.png")), plain = ReadTestImage(Out("plain.png"));
        ASSERT_EQ(doubled.mPixels.size(), plain.mPixels.size()) << depth;
        EXPECT_EQ(doubled.mPixels, plain.mPixels) << depth;
    }
}

// One test per sheet file, so the sheets render side by side and each has its own time limit.
std::vector<std::string> SheetFileStems()
{
    std::vector<std::string> stems;
    // googletest calls this while it registers tests, before one runs. directory_iterator throws
    // when the folder is missing, so the folder must be there even if no sheet test is selected.
    for (const auto& entry : fs::directory_iterator(KRVHOST_SHEET_DIR)) {
        if (entry.path().extension() == ".sheet") stems.push_back(entry.path().stem().string());
    }
    std::sort(stems.begin(), stems.end());
    return stems;
}

class KrvhostGoldenSheet : public ::testing::TestWithParam<std::string> {};

TEST_P(KrvhostGoldenSheet, RendersInEveryDepthWhenServed)
{
    TempFolder temp;
    std::string name = GetParam();
    // Turns the file stem back into the filter's name: KRV_Burn_Film stands for KRV Burn Film. A
    // sheet file therefore has to be named after its filter, with underscores in place of the
    // spaces.
    std::replace(name.begin(), name.end(), '_', ' ');
    const RunResult list = RunKrvhost(temp, {"list", "--served", "--json", "--modules", KRVHOST_BUILT_MODULES});
    const JsonValue served = Document(list);
    const bool isServed = std::any_of(served["result"].mArray.begin(), served["result"].mArray.end(),
                                      [&name](const JsonValue& row) { return row["name"].mString == name; });
    // A sheet may exist before its filter is served, so this is a skip and not a failure.
    if (!isServed) GTEST_SKIP() << name << " is not served";
    const std::string golden = std::string(KRVHOST_BUILT_MODULES) + "/golden";
    // The sheets go beside the built modules and not into the temporary folder, so they are still
    // there to look at after the test. create_directories accepts a folder that exists, which
    // matters because the tests of this suite share it.
    fs::create_directories(golden);
    const std::string sheet = std::string(KRVHOST_SHEET_DIR) + "/" + GetParam() + ".sheet";
    const std::string out = golden + "/" + GetParam() + ".png";
    const RunResult run = RunKrvhost(temp, {"sheet", name, "--cells", sheet, "--depth", "all", "-o", out,
                                            "--modules", KRVHOST_BUILT_MODULES});
    EXPECT_EQ(run.mExit, 0) << name << ": " << run.mErr;
    EXPECT_TRUE(fs::exists(out)) << out;
}

INSTANTIATE_TEST_SUITE_P(SheetFiles, KrvhostGoldenSheet, ::testing::ValuesIn(SheetFileStems()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string id = info.param;
                             for (char& c : id) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values other than EOF, which plain char can give for non-ASCII
                                 // letters. Two stems that differ just in replaced characters
                                 // would get the same test name, which googletest refuses.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return id;
                         });

TEST_F(KrvhostCli, EveryCommandHasAManPageNamingEachOption)
{
    for (const char* command : {"list", "info", "render", "sheet", "demo"}) {
        const RunResult help = Run({command, "--help"});
        EXPECT_EQ(help.mExit, 0);
        // Started without --modules, which Run adds: the help text must not depend on the module
        // folder.
        const RunResult same = RunKrvhost(mTemp, {"help", command});
        EXPECT_EQ(same.mOut, help.mOut);
        for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "EXAMPLES"}) {
            // The newline put before the text lets a heading on the first line match too, and the
            // one after it keeps NAME from matching inside a longer line.
            EXPECT_NE(("\n" + help.mOut).find(std::string("\n") + section + "\n"), std::string::npos) << command << " " << section;
        }
        // The options come from the table linked into the test, so a new option must appear in the
        // help text without a change here. The newline and four spaces match the start of an
        // entry, not a mention in running text.
        for (const krvhost::OptionSpec& option : krvhost::FindCommand(command)->mOptions) {
            EXPECT_NE(help.mOut.find(std::string("\n    ") + option.mName), std::string::npos) << command << " " << option.mName;
        }
    }
    // The options that write an enlarged result whole.
    for (const char* command : {"render", "sheet"}) {
        // The loop above follows the table, so an option dropped from the table would go unnoticed
        // there; this one is named outright.
        const auto& options = krvhost::FindCommand(command)->mOptions;
        EXPECT_TRUE(std::any_of(options.begin(), options.end(),
                                [](const krvhost::OptionSpec& o) { return std::string(o.mName) == "--whole-result"; }))
            << command;
        EXPECT_NE(Run({command, "--help"}).mOut.find("--whole-result"), std::string::npos) << command;
    }
    EXPECT_EQ(RunKrvhost(mTemp, {"--version"}).mExit, 0);
}

} // namespace
} // namespace krvhost_test
