// "KRV Vevazidi Radev" through the built krvhost with an older project's 1444-byte option
// record as its state: the guides come in the record's colours and switches, and a change of a
// parameter converts the record, so the state saved afterwards is the shell's own record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "filters/particle/ParticleWorldLegacyBytes.h"

namespace krvhost_test {
namespace {

constexpr const char* kFilter = "KRV Vevazidi Radev";

class KrvhostVevazidiRadev : public ::testing::Test {
protected:
    // The record: grid and horizon on, position, motion path and axis box off, its own grid and
    // horizon colours, and an opacity curve of 0 throughout, so only the guides show.
    std::string LegacyState()
    {
        particleworldtest::LegacyBytes r = particleworldtest::StandardRecord(1444);
        r.Curve([](int) { return 0.0; });
        r.Word(0x548, 0x06);
        r.Colour(0x554, 255, 250, 20, 10);  // grid
        r.Colour(0x558, 255, 10, 240, 30);  // horizon
        r.Word(0x568, 0);                   // not over the layer
        const std::vector<char>& bytes = r.Bytes();
        const std::string path = mTemp / "legacy.state";
        WriteFile(path, "KRVHOST-STATE 1 281\n" + std::string(bytes.begin(), bytes.end()));
        return path;
    }
    // The sequence data of a state file.
    std::string Flat(const std::string& path)
    {
        const std::string text = ReadFile(path);
        return text.substr(text.find('\n') + 1);
    }
    // The same with the shell section's instance stamp (after its magic word and version)
    // blanked: each instance has its own.
    std::string Unstamped(const std::string& path)
    {
        std::string flat = Flat(path);
        const std::string magic("\xBA\x5E\xBA\x11\0\0\0\x01", 8);
        const std::size_t at = flat.find(magic);
        EXPECT_NE(at, std::string::npos) << "no shell section";
        if (at != std::string::npos && at + 12 <= flat.size()) flat.replace(at + 8, 4, 4, '\0');
        return flat;
    }
    std::vector<long> Render(const std::string& depth, const std::vector<std::string>& settings,
                             const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args = {"--size", "64x48"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RenderLevels(mTemp, kFilter, "", settings, depth, args);
    }

    TempFolder mTemp;
};

TEST_F(KrvhostVevazidiRadev, AnOlderRecordDrawsTheGuidesItStores)
{
    const std::string state = LegacyState();
    // The same guides from the parameters; the particles kept out by their opacity.
    const std::vector<std::string> same = {
        "Max Opacity=0",   "Horizon On=on", "Grid On=on",          "Position On=off",   "Motion Path On=off",
        "Axis Box On=off", "Divisions=12",  "Grid Size=1.5",       "View Axis=Y",       "Grid Color=250,20,10",
        "Horizon Color=10,240,30"};
    for (const char* depth : {"8", "16", "float"}) {
        SCOPED_TRACE(depth);
        const std::vector<long> stored = Render(depth, {}, {"--load-state", state});
        const std::vector<long> set = Render(depth, same);
        const std::vector<long> plain = Render(depth, {"Max Opacity=0"});
        ASSERT_EQ(stored.size(), 64u * 48u * 4u);
        ASSERT_EQ(set.size(), stored.size());
        EXPECT_LE(LargestAlphaWeightedDifference(stored, set), 1.0);
        EXPECT_GT(LargestAlphaWeightedDifference(stored, plain), 100.0) << "the defaults draw other guides";
        long greenish = 0, reddish = 0;
        for (std::size_t i = 0; i < stored.size(); i += 4) {
            if (stored[i + 3] < 128) continue;
            reddish += stored[i] > 200 && stored[i + 1] < 60;
            greenish += stored[i + 1] > 200 && stored[i] < 60;
        }
        EXPECT_GT(reddish, 20) << "the grid";
        EXPECT_GT(greenish, 20) << "the horizon";
    }
}

TEST_F(KrvhostVevazidiRadev, AChangeConvertsTheRecordAndTheShellsRecordIsSaved)
{
    const std::string state = LegacyState();
    ASSERT_EQ(Flat(state).size(), 1444u);
    // Rendered from the record and saved unchanged: the record goes back as it came.
    ASSERT_EQ(Render("float", {}, {"--load-state", state, "--save-state", mTemp / "kept.state"}).size(), 64u * 48u * 4u);
    EXPECT_EQ(Flat(mTemp / "kept.state"), Flat(state));
    // A fresh layer's state, and one converted by a change of "Random Seed".
    ASSERT_FALSE(Render("float", {}, {"--save-state", mTemp / "fresh.state"}).empty());
    ASSERT_FALSE(
        Render("float", {"Random Seed=1"}, {"--load-state", state, "--save-state", mTemp / "converted.state"}).empty());
    EXPECT_NE(Flat(mTemp / "converted.state").size(), 1444u);
    EXPECT_EQ(Unstamped(mTemp / "converted.state"), Unstamped(mTemp / "fresh.state"));
}

// At 1 s the integer builds agree with the float render within three 8-bit levels (alpha-
// weighted), a hundredth of the pixels allowed further off where many particles overlap and
// each build rounds every one; the particles are drawn in each case.
TEST_F(KrvhostVevazidiRadev, DepthsAgreeWithFloatAtOneSecond)
{
    // The built-in picture's own size: at smaller frames the shapes' rounded edges are a larger
    // share of the pixels.
    const std::vector<std::string> at = {"--time", "1s"};
    for (const char* kind : {"Antialiased Pixel", "Cuby", "Textured Square", "Lens Concave", "Star", "Faded Sphere"}) {
        SCOPED_TRACE(kind);
        const std::vector<std::string> settings = {std::string("Particle Objects=") + kind, "#63=Off"};
        const std::vector<long> reference = RenderLevels(mTemp, kFilter, "", settings, "float", at);
        ASSERT_EQ(reference.size(), 1920u * 1080u * 4u);
        const std::vector<long> plain = RenderLevels(mTemp, kFilter, "", {"Max Opacity=0", "#63=Off"}, "float", at);
        EXPECT_GT(LargestAlphaWeightedDifference(reference, plain), 20.0) << "particles are drawn";
        for (const char* depth : {"8", "16"}) {
            const std::vector<long> levels = RenderLevels(mTemp, kFilter, "", settings, depth, at);
            double largest = 0;
            const long beyond = PixelsBeyond(levels, reference, 3.0, largest);
            ASSERT_EQ(levels.size(), reference.size()) << depth;
            EXPECT_LE(beyond, long(levels.size() / 4) / 100) << depth << ", largest " << largest;
        }
    }
}

// One worker and sixteen draw the same pixels in every depth.
TEST_F(KrvhostVevazidiRadev, OneWorkerAndSixteenAgree)
{
    const std::vector<std::string> at = {"--size", "320x180", "--time", "1s"};
    for (const char* kind : {"Pixel", "Antialiased Pixel", "Star", "Darken&Faded Sphere", "Bubble", "Motion Square",
                             "Polygon", "Cuby", "Textured Square", "Lens Bubble"}) {
        for (const char* depth : {"8", "16", "float"}) {
            SCOPED_TRACE(std::string(kind) + " " + depth);
            const std::vector<std::string> settings = {std::string("Particle Objects=") + kind, "Birth Rate=8",
                                                       "Motion Blur=On"};
            const std::vector<float> one = RenderWithWorkers(mTemp, kFilter, depth, "1", settings, at);
            const std::vector<float> sixteen = RenderWithWorkers(mTemp, kFilter, depth, "16", settings, at);
            ASSERT_FALSE(one.empty());
            EXPECT_EQ(one, sixteen);
        }
    }
}

} // namespace
} // namespace krvhost_test
