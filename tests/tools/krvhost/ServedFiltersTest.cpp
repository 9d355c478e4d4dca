// krvhost on the filters the built modules serve: what info shows against the records the
// test host sees at parameter setup (every served filter, so the test grows with the modules),
// and Channel Blur's presets, translated names and tracker state through the built program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "CliFixture.h"
#include "ImageFiles.h"
#include "platform/lang/LanguagePackFile.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"

namespace krvhost_test {
namespace {

namespace fs = std::filesystem;

// Runs the built krvhost as a separate process and compares what it prints and writes with
// independent evidence. For the parameter records, that evidence comes from loading the same
// module into an in-process test host, running its setup and walking the declared records next to
// the JSON rows. The remaining tests give commands that must be refused, or chain several runs
// through files in one temporary folder: presets, a language pack, pictures and tracker state.
// RunBuilt points each run at the built modules, and tests that need a particular filter ask
// IsServed first and skip when it is absent.
constexpr const char* kChannelBlur = "KRV Channel Blur";

// args is taken by value, so the two options appended here do not reach the caller's list, which
// some tests still print after the run.
RunResult RunBuilt(const TempFolder& temp, std::vector<std::string> args, const std::vector<std::string>& env = {})
{
    args.push_back("--modules");
    args.push_back(KRVHOST_BUILT_MODULES);
    return RunKrvhost(temp, args, env);
}

// A failed run is reported with EXPECT_, because ASSERT_ cannot be used in a function that returns
// a value.
std::vector<JsonValue> ServedRows(const TempFolder& temp)
{
    const RunResult list = RunBuilt(temp, {"list", "--served", "--json"});
    EXPECT_EQ(list.mExit, 0) << list.mErr;
    return Document(list)["result"].mArray;
}

// Each call starts a krvhost process of its own; nothing is cached between calls.
bool IsServed(const TempFolder& temp, const std::string& name)
{
    const std::vector<JsonValue> rows = ServedRows(temp);
    return std::any_of(rows.begin(), rows.end(), [&](const JsonValue& row) { return row["name"].mString == name; });
}

bool IsAscii(const std::string& text)
{
    // The cast matters where char is signed: the byte 0xC3 would be -61, less than 0x80, and would
    // pass as ASCII. Empty text counts as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; });
}

// The kinds and flags as the host interface names them in krvhost's listing.
const char* KindOf(PF_ParamType type)
{
    // The fixed-point slider is plain "slider" here, while PF_Param_SLIDER reads "integer slider"
    // and the floating one "float slider".
    static const std::map<PF_ParamType, const char*> kKinds = {
        {PF_Param_LAYER, "layer"},          {PF_Param_SLIDER, "integer slider"}, {PF_Param_FIX_SLIDER, "slider"},
        {PF_Param_ANGLE, "angle"},          {PF_Param_CHECKBOX, "checkbox"},     {PF_Param_COLOR, "color"},
        {PF_Param_POINT, "point"},          {PF_Param_POPUP, "popup"},           {PF_Param_CUSTOM, "custom"},
        {PF_Param_NO_DATA, "no data"},      {PF_Param_FLOAT_SLIDER, "float slider"}, {PF_Param_ARBITRARY_DATA, "arbitrary data"},
        {PF_Param_PATH, "path"},            {PF_Param_GROUP_START, "group start"},   {PF_Param_GROUP_END, "group end"},
        {PF_Param_BUTTON, "button"}};
    const auto found = kKinds.find(type);
    // A type missing from the table does not stop the walk: its row matches only if info prints
    // "unknown" as well.
    return found == kKinds.end() ? "unknown" : found->second;
}

// The result is compared as a whole vector, so the order of these tests has to match the order in
// which info lists the flags. The first three come from flags, the last three from ui_flags.
std::vector<std::string> FlagsOf(const PF_ParamDef& def)
{
    std::vector<std::string> flags;
    if (def.flags & PF_ParamFlag_CANNOT_TIME_VARY) flags.push_back("cannot-vary");
    if (def.flags & PF_ParamFlag_CANNOT_INTERP) flags.push_back("cannot-interpolate");
    if (def.flags & PF_ParamFlag_SUPERVISE) flags.push_back("supervised");
    if (def.ui_flags & PF_PUI_INVISIBLE) flags.push_back("hidden");
    if (def.ui_flags & PF_PUI_DISABLED) flags.push_back("disabled");
    if (def.ui_flags & PF_PUI_CONTROL) flags.push_back("custom-ui");
    return flags;
}

std::vector<std::string> Strings(const JsonValue& array)
{
    std::vector<std::string> strings;
    for (const JsonValue& value : array.mArray) strings.push_back(value.mString);
    return strings;
}

// Range ends must match to within a few units in the last place, while the default gets a
// tolerance that grows with its size: 0.000001 up to a magnitude of 1, and 0.0001 for a default of
// 100. The at() calls throw when an end is missing, which gtest reports as a failure.
void ExpectRange(const JsonValue& row, double validMin, double validMax, double sliderMin, double sliderMax, double dephault,
                 int precision, const std::string& where)
{
    EXPECT_DOUBLE_EQ(row["valid"].mArray.at(0).mNumber, validMin) << where;
    EXPECT_DOUBLE_EQ(row["valid"].mArray.at(1).mNumber, validMax) << where;
    EXPECT_DOUBLE_EQ(row["slider"].mArray.at(0).mNumber, sliderMin) << where;
    EXPECT_DOUBLE_EQ(row["slider"].mArray.at(1).mNumber, sliderMax) << where;
    EXPECT_NEAR(row["default"].mNumber, dephault, 1e-6 * std::max(1.0, std::fabs(dephault))) << where;
    EXPECT_EQ(row["precision"].mNumber, precision) << where;
}

// info --json of the filter id in the module folder against the records the module declares to
// a test host of its own.
void ExpectInfoShowsTheDeclaredRecords(const TempFolder& temp, const std::string& modules, int id, const std::string& name)
{
    // By identifier: an obsolete twin shares its current filter's display name.
    const RunResult info = RunKrvhost(temp, {"info", std::to_string(id), "--json", "--modules", modules});
    ASSERT_EQ(info.mExit, 0) << name << ": " << info.mErr;
    const JsonValue json = Document(info);
    const std::vector<JsonValue>& rows = json["result"]["params"].mArray;

    // Declared before the host that uses it, so it is destroyed after the host and the code behind
    // the effect stays loaded until then.
    testhost::LoadedModule module(modules + "/KRV7_AE_Float_64.so", true);
    ASSERT_TRUE(module.IsUsable()) << module.Error();
    testhost::Host host;
    host.UseModule(module);
    testhost::Effect& effect = host.AddEffect(uint32_t(id));
    testhost::Dispatcher dispatcher(effect);
    // Global setup has to run before parameter setup, and the store is read only after both have
    // succeeded.
    ASSERT_EQ(dispatcher.GlobalSetup(), PF_Err_NONE) << name;
    ASSERT_EQ(dispatcher.ParamsSetup(), PF_Err_NONE) << name;
    const testhost::ParamStore& store = effect.Params();
    // The loop below indexes rows by the store's count, so a difference in length has to end the
    // comparison here.
    ASSERT_EQ(rows.size(), std::size_t(store.Count())) << name;
    // Names of the groups open at the current record, outermost first.
    std::vector<std::string> groups;
    for (int index = 0; index < store.Count(); ++index) {
        const PF_ParamDef def = store.Declared(index);
        const JsonValue& row = rows[std::size_t(index)];
        const std::string where = name + " #" + std::to_string(index);
        EXPECT_EQ(row["index"].mNumber, index) << where;
        EXPECT_EQ(row["id"].mNumber, def.uu.id) << where;
        EXPECT_EQ(row["kind"].mString, KindOf(def.param_type)) << where;
        EXPECT_EQ(Strings(row["flags"]), FlagsOf(def)) << where;
        // The name sits in a fixed-size array, and strnlen keeps the read inside it even when no
        // terminator is found.
        const std::string declared(def.name, strnlen(def.name, sizeof def.name));
        // Record 0 is the layer the effect is applied to, and its name is not compared. Names with
        // bytes beyond ASCII are left out too, because info prints UTF-8 and the declared bytes
        // need not be that.
        if (index > 0 && IsAscii(declared)) {
            EXPECT_EQ(row["name"].mString, declared) << where;
        }
        // The order of pop, compare and push decides where the group rows themselves belong. An
        // end is popped before its path is built and a start is pushed after, so both sit in the
        // enclosing group: start A, slider, end A give "", "A" and "". With B open inside A the
        // path is "A/B". The empty check covers an end without a start.
        if (def.param_type == PF_Param_GROUP_END && !groups.empty()) groups.pop_back();
        std::string group;
        for (const std::string& g : groups) group += (group.empty() ? "" : "/") + g;
        // One translated group name anywhere in the path is enough to leave out the comparison.
        if (std::all_of(groups.begin(), groups.end(), IsAscii)) {
            EXPECT_EQ(row["group"].mString, group) << where;
        }
        if (def.param_type == PF_Param_GROUP_START) groups.push_back(declared);
        switch (def.param_type) {
        case PF_Param_FIX_SLIDER:
            // These fields are 16.16 fixed point, where 65536 stands for 1.0: a stored 3276800 is
            // 50.
            ExpectRange(row, def.u.fd.valid_min / 65536.0, def.u.fd.valid_max / 65536.0, def.u.fd.slider_min / 65536.0,
                        def.u.fd.slider_max / 65536.0, def.u.fd.dephault / 65536.0, def.u.fd.precision, where);
            break;
        case PF_Param_FLOAT_SLIDER:
            ExpectRange(row, def.u.fs_d.valid_min, def.u.fs_d.valid_max, def.u.fs_d.slider_min, def.u.fs_d.slider_max,
                        def.u.fs_d.dephault, def.u.fs_d.precision, where);
            break;
        case PF_Param_POPUP: {
            EXPECT_EQ(row["default"].mNumber, def.u.pd.dephault) << where;
            const std::string items = def.u.pd.namesptr ? def.u.pd.namesptr : "";
            // Items are separated by bars, so there is one more item than there are bars:
            // "Alpha|Luma" has one bar and two items. The count is checked in any encoding, the
            // text below only when it is ASCII.
            EXPECT_EQ(row["items"].mArray.size(), std::size_t(std::count(items.begin(), items.end(), '|') + 1)) << where;
            std::string joined;
            for (const std::string& item : Strings(row["items"])) joined += (joined.empty() ? "" : "|") + item;
            if (IsAscii(items)) {
                EXPECT_EQ(joined, items) << where;
            }
            break;
        }
        case PF_Param_CHECKBOX: EXPECT_EQ(row["default"].mBool, def.u.bd.dephault != 0) << where; break;
        // Other kinds, such as points, colors and angles, get just the common checks above: index,
        // identifier, kind, flags, name and group.
        default: break;
        }
    }
    // Closes what GlobalSetup opened, while the effect and its module are still alive.
    dispatcher.GlobalSetdown();
}

TEST(KrvhostServedFilters, InfoShowsRowByRowTheRecordsParameterSetupDeclared)
{
    TempFolder temp;
    // A failed ASSERT_ in the helper returns from the helper alone, so the loop goes on and one
    // bad filter does not hide the next.
    for (const JsonValue& served : ServedRows(temp)) {
        ExpectInfoShowsTheDeclaredRecords(temp, KRVHOST_BUILT_MODULES, int(served["id"].mNumber), served["name"].mString);
    }
}

TEST_F(KrvhostCli, InfoShowsRowByRowTheRecordsParameterSetupDeclared)
{
    // The same comparison on the fixture's own module folder. The identifier 900 picks the filter;
    // the name only labels failures.
    ExpectInfoShowsTheDeclaredRecords(mTemp, mModules, 900, "KRV Test Gain");
}

// The value info --at shows for the parameter named name.
std::string ValueOf(const JsonValue& json, const std::string& name)
{
    for (const JsonValue& row : json["result"]["params"].mArray) {
        // The first row of that name wins, so this suits names that occur once in the filter.
        if (row["name"].mString == name) return row["value"].mString;
    }
    // Marks the test as failed but returns, so the caller can finish building its list of values.
    ADD_FAILURE() << "no parameter " << name;
    return "";
}

// "KRV Threshold" declares a slider and a popup both named "Threshold" at the top level: the
// name alone is refused wherever a name is given, with both records, and never resolved to one.
TEST(KrvhostServedFilters, ANameTwoRecordsShareIsRefusedWithBothCandidates)
{
    TempFolder temp;
    if (!IsServed(temp, "KRV Threshold")) GTEST_SKIP() << "KRV Threshold is not served by this build";
    // A cell line holds a label, a bar and then the settings, so the shared name also arrives by
    // way of a file.
    WriteFile(temp / "cells.txt", "RGB | Threshold=RGB Channels\n");
    const std::string sheet = temp / "sheet.png";
    const std::vector<std::vector<std::string>> commands = {
        {"render", "KRV Threshold", "-o", temp / "out.png", "--size", "32x18", "--set", "Threshold=RGB Channels"},
        {"render", "KRV Threshold", "-o", temp / "out.png", "--size", "32x18", "--key", "Threshold@0s=30"},
        {"info", "KRV Threshold", "--set", "threshold=40"},
        {"sheet", "KRV Threshold", "-o", sheet, "--size", "32x18", "--vary", "Threshold=Luminance,RGB Channels"},
        {"sheet", "KRV Threshold", "-o", sheet, "--size", "32x18", "--cells", temp / "cells.txt"},
    };
    for (const std::vector<std::string>& args : commands) {
        const RunResult run = RunBuilt(temp, args);
        EXPECT_EQ(run.mExit, 2) << args[0] << " " << args.back() << ": " << run.mErr;
        // Both candidates are expected with index and identifier, the two forms that tell them
        // apart. "threshold" in lower case has to give the same message, so case does not make the
        // name unique.
        EXPECT_NE(run.mErr.find("\"Threshold\" (#9, 0x7C0001), \"Threshold\" (#12, 0x7C0008)"), std::string::npos)
            << run.mErr;
    }
    // Identifier 0x7C0008 belongs to record 12, the popup, so the value that was refused under the
    // shared name is accepted here.
    const RunResult byIdentifier = RunBuilt(temp, {"info", "KRV Threshold", "--set", "0x7C0008=RGB Channels", "--at", "0s"});
    EXPECT_EQ(byIdentifier.mExit, 0) << byIdentifier.mErr;
    const RunResult mistyped = RunBuilt(temp, {"info", "KRV Threshold", "--set", "Sofness=3"});
    EXPECT_EQ(mistyped.mExit, 2);
    EXPECT_NE(mistyped.mErr.find("closest: \"Softness\""), std::string::npos) << mistyped.mErr;
    // The closest match has to stand alone: a path into the tracker group would mean that the
    // whole parameter list was printed.
    EXPECT_EQ(mistyped.mErr.find("Motion Tracker/"), std::string::npos) << "lists more than the closest: " << mistyped.mErr;
    // Two of the refused commands named this file as their output, so it must not have been
    // created.
    EXPECT_FALSE(fs::exists(sheet));
}

class KrvhostChannelBlur : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests below can take the filter
        // for granted.
        if (!IsServed(mTemp, kChannelBlur)) GTEST_SKIP() << kChannelBlur << " is not served by this build";
    }
    RunResult Run(std::vector<std::string> args, const std::vector<std::string>& env = {})
    {
        return RunBuilt(mTemp, std::move(args), env);
    }
    std::string Out(const std::string& name) { return mTemp / name; }
    // "Red Horizontal" and "Blur Type" as info shows them at each time.
    std::vector<std::string> ValuesAt(const std::vector<std::string>& given, const std::vector<std::string>& times)
    {
        std::vector<std::string> values;
        // One process per time. Each entry joins both values with a space, as in "12 2 (Fast)":
        // the amount, then the popup's number and item.
        for (const std::string& time : times) {
            std::vector<std::string> args = {"info", kChannelBlur, "--json", "--at", time};
            args.insert(args.end(), given.begin(), given.end());
            const RunResult run = Run(args);
            EXPECT_EQ(run.mExit, 0) << run.mErr;
            const JsonValue json = Document(run);
            values.push_back(ValueOf(json, "Red Horizontal") + " " + ValueOf(json, "Blur Type"));
        }
        return values;
    }

    // gtest builds a new fixture object for each test, so files are shared between the runs of one
    // test but not between tests.
    TempFolder mTemp;
};

TEST_F(KrvhostChannelBlur, PresetsSavedByOneProcessGiveTheSameValuesInAnother)
{
    // The hold keeps 0 from frame 0 until the key at 24 sets 40, and the bezier key then shapes
    // the way to 10 at frame 48.
    const std::vector<std::string> keys = {"--set",  "Blur Type=Box", "--key", "Red Horizontal@0f=0:hold",
                                           "--key",  "Red Horizontal@24f=40:bezier", "--key", "Red Horizontal@48f=10"};
    // Frame 12 falls inside the held stretch and frame 33 inside the bezier one, so both kinds of
    // interpolation are sampled between keys.
    const std::vector<std::string> times = {"0f", "12f", "24f", "33f", "48f"};
    std::vector<std::string> save = {"preset", "save", kChannelBlur, "-o", Out("anim.kva")};
    save.insert(save.end(), keys.begin(), keys.end());
    const RunResult saved = Run(save);
    ASSERT_EQ(saved.mExit, 0) << saved.mErr;
    // The expected values come from the same keys given on the command line, so no interpolated
    // number is written into the test.
    const std::vector<std::string> expected = ValuesAt(keys, times);
    EXPECT_EQ(expected[1], expected[0]); // held until the next key
    // At frame 33 the value has to have left the 40 of frame 24; otherwise the preset comparison
    // below could pass on a curve that never moves.
    EXPECT_NE(expected[3], expected[2]);
    EXPECT_EQ(ValuesAt({"--preset", Out("anim.kva")}, times), expected);

    // The list ends in "-o", so each use has to append its own file name right after copying it.
    const std::vector<std::string> still = {"preset", "save", kChannelBlur, "--set", "Red Horizontal=12", "--set",
                                            "Blur Type=Fast", "-o"};
    std::vector<std::string> args = still;
    args.push_back(Out("still.kvs"));
    const RunResult run = Run(args);
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    // Without keys the value is the same at any time, hence two equal entries for frames 0 and 30.
    EXPECT_EQ(ValuesAt({"--preset", Out("still.kvs")}, {"0f", "30f"}), std::vector<std::string>(2, "12 2 (Fast)"));
    // The filter saves static presets as .kvs only (the old binary form is a filter's own
    // choice): the panel is refused rather than the suite writing "legacy.kvp.kvs".
    args = still;
    args.push_back(Out("legacy.kvp"));
    const RunResult legacy = Run(args);
    EXPECT_EQ(legacy.mExit, 2) << legacy.mErr;
    EXPECT_NE(legacy.mErr.find("as a .kvs file"), std::string::npos) << legacy.mErr;
    EXPECT_FALSE(fs::exists(Out("legacy.kvp")));
    EXPECT_FALSE(fs::exists(Out("legacy.kvp.kvs")));

    // A damaged preset, and one of another filter: the suite's alert, exit 3, nothing written.
    std::string damaged = ReadFile(Out("still.kvs"));
    // Half of a valid file still begins like a preset but breaks off in the middle.
    damaged.resize(damaged.size() / 2);
    WriteFile(Out("damaged.kvs"), damaged);
    for (const std::string& preset : {Out("damaged.kvs"), std::string(KRV_SOURCE_DIR) + "/fuzz/corpus/preset_xml/static.kvs"}) {
        const RunResult run = Run({"render", kChannelBlur, "-o", Out("never.png"), "--size", "32x18", "--preset", preset});
        EXPECT_EQ(run.mExit, 3) << preset << ": " << run.mErr;
        EXPECT_NE(run.mErr.find("was refused: "), std::string::npos) << run.mErr;
        EXPECT_FALSE(fs::exists(Out("never.png")));
        // A refused render must leave no partly written file in the folder either.
        EXPECT_TRUE(LeftoverTemporaries(mTemp.Path()).empty());
    }
}

TEST_F(KrvhostChannelBlur, NamesFromALanguagePackShowAsUtf8)
{
    using namespace langtest;
    // No option names this file in the run below, so krvhost has to find it by its place under the
    // data folder.
    const fs::path pack = fs::path(mTemp / "data") / "Tavrin" / "Tavrin Language Pack.ecs";
    fs::create_directories(pack.parent_path());
    WriteFile(pack.string(), EncodeCharacters(Pack(U"French", Entry(U"Blur Type", U"<fr>M\u00E9thode de flou</fr>")) ));
    const RunResult run = Run({"info", kChannelBlur, "--json"});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue json = Document(run); // valid UTF-8, or no document
    std::vector<std::string> names;
    for (const JsonValue& row : json["result"]["params"].mArray) names.push_back(row["name"].mString);
    // U+00E9 is C3 A9 in UTF-8. The escape ends before the "t", which is no hex digit, so the
    // literal needs no split.
    EXPECT_NE(std::find(names.begin(), names.end(), "M\xC3\xA9thode de flou"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Blur Type"), names.end());
    // The translated name is the one to give.
    EXPECT_EQ(Run({"render", kChannelBlur, "-o", Out("fr.png"), "--size", "32x18", "--set", "m\xC3\xA9thode de flou=Box"}).mExit, 0);
}

TEST_F(KrvhostChannelBlur, AtEveryAmountZeroEachDepthCopiesAnEightBitPngExactly)
{
    const std::vector<float> picture = RampPicture(37, 23, 4);
    ASSERT_TRUE(WriteTestImage(Out("in.png"), 37, 23, 4, OIIO::TypeDesc::UINT8, picture));
    for (const char* depth : {"8", "16", "float"}) {
        const std::string out = Out(std::string("copy_") + depth + ".png");
        // No amount is set, so the render runs at the filter's defaults.
        const RunResult run = Run({"render", kChannelBlur, Out("in.png"), "-o", out, "--depth", depth, "--out-type", "uint8",
                                   "--strict"});
        ASSERT_EQ(run.mExit, 0) << run.mErr;
        const TestImage image = ReadTestImage(out);
        ASSERT_EQ(image.mPixels.size(), picture.size()) << depth;
        for (std::size_t i = 0; i < picture.size(); ++i) {
            // Rounding to the nearest of 255 levels undoes the conversion to float. ASSERT_ stops
            // at the first wrong sample, where EXPECT_ could print up to 37 * 23 * 4 = 3404
            // failures.
            ASSERT_EQ(std::lround(image.mPixels[i] * 255), std::lround(picture[i] * 255)) << depth << " sample " << i;
        }
    }
}

// The tracker refuses layers 110 rows high or less (it copies the source and marks the start
// point instead of tracking), so the picture is larger than that; the square's quadrants give
// the target patch one best match. A look-ahead shorter than the chained chunk makes a fresh
// start at frame 11 refuse to track, where a start from the carried state goes on.
TEST_F(KrvhostChannelBlur, TrackingOnTheFlyChainsThroughStateFiles)
{
    constexpr int kWidth = 192, kHeight = 128;
    for (int frame = 1; frame <= 20; ++frame) {
        std::vector<float> samples;
        // The square moves 3 pixels to the right per frame. At frame 1 it starts at 23, so its
        // centre is 23 + 8 = 31 across and 50 + 8 = 58 down, the "Tracker Center KF" given below;
        // at frame 20 the centre is 20 + 60 + 8 = 88.
        const int left = 20 + 3 * frame, top = 50;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                float v = 0.1f;
                if (x >= left && x < left + 16 && y >= top && y < top + 16) {
                    // The comparison is true in the upper left and lower right quadrants, which
                    // become bright, and false in the other two, which gives a two-by-two
                    // checkerboard.
                    v = ((x - left < 8) == (y - top < 8)) ? 1.0f : 0.5f;
                }
                samples.insert(samples.end(), {v, 0.8f * v, 0.6f * v, 1.0f});
            }
        }
        char name[32];
        std::snprintf(name, sizeof name, "square.%04d.png", frame);
        ASSERT_TRUE(WriteTestImage(Out(name), kWidth, kHeight, 4, OIIO::TypeDesc::UINT8, samples));
    }
    // The shot stays at 1-20 whichever frames are rendered, so the three renders differ only in
    // frame range, output name and state options.
    const auto render = [&](const std::string& frames, const std::string& out, std::vector<std::string> extra) {
        std::vector<std::string> args = {"render", kChannelBlur, Out("square.%04d.png"), "-o", Out(out), "--shot", "1-20",
                                         "--frames", frames, "--set", "Track On-the-Fly=on", "--set", "Tracker Center KF=31,58",
                                         "--set", "Look Ahead Frames=5"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    };
    // Elements of a braced list are evaluated from left to right, so state.bin is written by the
    // second render before the third one loads it.
    for (const RunResult& run : {render("1-20", "one.##.png", {}),
                                 render("1-10", "chain.##.png", {"--save-state", Out("state.bin")}),
                                 render("11-20", "chain.##.png", {"--load-state", Out("state.bin")})}) {
        EXPECT_EQ(run.mExit, 0) << run.mErr;
    }
    // Frames 11 to 20 are the ones rendered from the loaded state. They have two digits, so
    // to_string matches the "##" in the file names without padding.
    for (int frame = 11; frame <= 20; ++frame) {
        const std::string n = std::to_string(frame);
        const TestImage one = ReadTestImage(Out("one." + n + ".png"));
        // Two pictures without pixels would compare equal, so the first must not be empty.
        ASSERT_FALSE(one.mPixels.empty()) << n;
        EXPECT_EQ(one.mPixels, ReadTestImage(Out("chain." + n + ".png")).mPixels) << n;
    }

    // The regions are drawn where the square is at frame 20 (centre 88,58), not at the start
    // point: pixels changed above the path's row only around the square.
    const TestImage source = ReadTestImage(Out("square.0020.png"));
    const TestImage view = ReadTestImage(Out("one.20.png"));
    // changedIn uses one index for both pictures, so their sizes have to match first.
    ASSERT_EQ(view.mPixels.size(), source.mPixels.size());
    // Counts pixels, not samples, that differ in any of their four channels. The upper bounds x1
    // and y1 are exclusive.
    const auto changedIn = [&](int x0, int x1, int y0, int y1) {
        int changed = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t at = std::size_t(y * kWidth + x) * 4;
                changed += !std::equal(view.mPixels.begin() + at, view.mPixels.begin() + at + 4, source.mPixels.begin() + at);
            }
        }
        return changed;
    };
    // At frame 20 the square covers columns 80 to 95 from row 50 down, so this box spans its top
    // edge and some margin on each side.
    EXPECT_GT(changedIn(70, 106, 40, 54), 0);
    // The same upper rows left of the box include the column of the start point, 31, where a
    // tracker that had not moved would have drawn.
    EXPECT_EQ(changedIn(0, 70, 0, 54), 0);

    // Without the state, frame 11 is beyond the look-ahead from the track's first frame: the
    // tracker's alert, nothing written.
    const RunResult fresh = render("11-20", "fresh.##.png", {});
    // Frame 11 is ten frames after the first and the look-ahead is 5. The exit code is 1 here,
    // unlike the 2 for refused arguments and the 3 for refused presets above.
    EXPECT_EQ(fresh.mExit, 1) << fresh.mErr;
    EXPECT_NE(fresh.mErr.find("Look Ahead exceeded"), std::string::npos) << fresh.mErr;
    EXPECT_FALSE(fs::exists(Out("fresh.11.png")));
}

} // namespace
} // namespace krvhost_test
