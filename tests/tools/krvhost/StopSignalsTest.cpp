// A sequence render stopped by one signal or by two, while a frame renders and while a finished
// frame's file is being written: every frame the log called done is on disk and equal to that
// frame rendered alone, and no temporary file is left. The moments are found by watching the
// log and the output folder; the test module renders slowly (and its checks see the stop), and
// a test-only pause holds each written file before its rename.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <thread>

#include "CliFixture.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 20;
constexpr double kWaitSeconds = 30; // bounds every wait; a loaded machine is far quicker

// Gain keyed from 0 to 2 over the shot, so each frame differs from the others.
std::vector<std::string> SequenceArgs(const std::string& output, const std::string& frames, const std::string& modules)
{
    return {"render", "Test Gain", "-o", output, "--frames", frames, "--shot", "1-" + std::to_string(kFrames),
            "--key", "Gain@1f=0", "--key", "Gain@" + std::to_string(kFrames) + "f=2", "--size", "24x12",
            "--modules", modules};
}

bool WaitFor(const std::function<bool()>& happened)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
    while (!happened()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<int> FramesCalledDone(const std::string& log)
{
    std::vector<int> frames;
    const std::regex line("frame ([0-9]+) of " + std::to_string(kFrames) + " done");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        frames.push_back(std::stoi((*it)[1]));
    }
    return frames;
}

std::string FrameName(const std::string& folder, int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "/s.%03d.png", frame);
    return folder + name;
}

struct Moment {
    const char* mName;
    bool mWhileWriting; // else while the next frame renders, no file in flight
    int mSignals;
};

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.mName; }

class KrvhostStopSignals : public KrvhostCli, public ::testing::WithParamInterface<Moment> {};

TEST_P(KrvhostStopSignals, KeepOnlyWholeFramesTheLogCalledDone)
{
    const Moment moment = GetParam();
    const std::string out = Out("out");
    fs::create_directories(out);
    std::vector<std::string> env = {"KRV_FAKE_SLOW_MS=150"};
    if (moment.mWhileWriting) env.push_back("KRVHOST_TEST_PAUSE_BEFORE_RENAME_MS=3000");
    const int pid = StartKrvhost(mTemp, SequenceArgs(out + "/s.%03d.png", "1-" + std::to_string(kFrames), mModules), env);
    const auto inFlight = [&] { return !LeftoverTemporaries(out).empty(); };
    const bool reached = WaitFor([&] {
        return moment.mWhileWriting ? inFlight() : !FramesCalledDone(ReadFile(mTemp / "stderr.txt")).empty();
    });
    kill(pid, SIGINT);
    if (moment.mSignals == 2) {
        // The first signal stops the render; the second comes while the frame is still in flight.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (moment.mWhileWriting) {
            EXPECT_TRUE(inFlight()) << "the second signal came too late to test";
        }
        kill(pid, SIGINT);
    }
    const RunResult run = WaitKrvhostFor(mTemp, pid, kWaitSeconds);
    ASSERT_TRUE(reached) << run.mErr;
    EXPECT_EQ(run.mExit, 130) << run.mErr;
    EXPECT_EQ(LeftoverTemporaries(mTemp.Path()), std::vector<std::string>{});
    const std::vector<int> done = FramesCalledDone(run.mErr);
    if (moment.mSignals == 1) {
        EXPECT_FALSE(done.empty()) << "the frame finished before a single stop is kept: " << run.mErr;
    }
    for (const int frame : done) {
        const std::string alone = Out("alone.png");
        ASSERT_EQ(RunKrvhost(mTemp, SequenceArgs(alone, std::to_string(frame) + "-" + std::to_string(frame), mModules)).mExit, 0);
        const TestImage expected = ReadTestImage(alone);
        const TestImage written = ReadTestImage(FrameName(out, frame));
        ASSERT_FALSE(expected.mPixels.empty());
        EXPECT_EQ(written.mPixels, expected.mPixels) << "frame " << frame << " called done: " << run.mErr;
    }
    // A process ended at once may have renamed a frame without saying so; one that stopped
    // has said so of every frame it wrote.
    for (const auto& entry : fs::directory_iterator(out)) {
        const int frame = std::stoi(entry.path().filename().string().substr(2, 3));
        const bool calledDone = std::find(done.begin(), done.end(), frame) != done.end();
        EXPECT_TRUE(calledDone || moment.mSignals == 2) << entry.path() << " was never called done";
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, KrvhostStopSignals,
                         ::testing::Values(Moment{"OneWhileRendering", false, 1}, Moment{"OneWhileWriting", true, 1},
                                           Moment{"TwoWhileRendering", false, 2}, Moment{"TwoWhileWriting", true, 2}),
                         [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.mName); });

} // namespace
} // namespace krvhost_test
