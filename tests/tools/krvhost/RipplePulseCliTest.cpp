// "KRV Ripple Pulse" through the built krvhost: the parameters `info` lists row by row, the
// bump map's flat grey in the three depths, and the rings of a key-framed pulse over a run of
// frames, the integer depths within two 8-bit levels of the float one in every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

class KrvhostRipplePulse : public KrvhostDistortFixture {};

TEST_F(KrvhostRipplePulse, InfoListsTheRowsAsPublished)
{
    const std::vector<double> none;
    ExpectInfoRows(mTemp, "KRV Ripple Pulse", "KRV Ripple Pulse", 76,
                   {{2, 1, "Center", "point", none, none, {50, 50}, -1, {}},
                    {3, 2, "Pulse (Must Animate)", "slider", {-10000, 10000}, {-1, 1}, {0}, 2, {}},
                    {4, 3, "Time Span (secs)", "slider", {0, 10}, {0.25, 2}, {1}, 2, {}},
                    {5, 4, "Amplitude", "slider", {-10000, 10000}, {-1, 1}, {1}, 2, {}},
                    {6, 5, "Render Bump Map", "checkbox", none, none, {0}, -1, {}},
                    {7, 0x8E004C, "Bump Map Type", "popup", none, none, {1}, -1, {"Alpha", "Luma"}},
                    {8, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, {0}, 1, {}}});
}

TEST_F(KrvhostRipplePulse, EachDepthDrawsTheFlatBumpMapAlike)
{
    for (const char* type : {"Alpha", "Luma"}) {
        SCOPED_TRACE(type);
        ExpectDepthsAgree("KRV Ripple Pulse", {"Render Bump Map=on", std::string("Bump Map Type=") + type,
                                               "Pulse (Must Animate)=1", "Amplitude=-0.5"});
    }
}

// The pulse keyed up and down over three frames; frames 0 to 24 at 24 frames a second carry
// the rings from the centre to the corners.
TEST_F(KrvhostRipplePulse, EachDepthSendsTheKeyedRingsAlike)
{
    for (const char* mode : {"off", "on"}) {
        SCOPED_TRACE(std::string("Render Bump Map=") + mode);
        std::vector<std::vector<TestImage>> frames;
        for (const char* depth : {"8", "16", "float"}) {
            const std::string out = mTemp / (std::string("ring_") + depth + "_%04d.png");
            const RunResult run = RunKrvhost(
                mTemp, {"render", "KRV Ripple Pulse", mTemp / "in.png", "-o", out, "--depth", depth, "--out-type",
                        "uint8", "--strict", "--fps", "24", "--frames", "0-24", "--key", "Pulse (Must Animate)@0f=0",
                        "--key", "Pulse (Must Animate)@1f=1", "--key", "Pulse (Must Animate)@3f=0", "--set",
                        "Amplitude=2", "--set", std::string("Render Bump Map=") + mode, "--modules",
                        KRVHOST_BUILT_MODULES});
            ASSERT_EQ(run.mExit, 0) << depth << ": " << run.mErr;
            frames.emplace_back();
            for (int frame : {6, 12, 18, 24}) {
                char name[64];
                std::snprintf(name, sizeof name, "ring_%s_%04d.png", depth, frame);
                frames.back().push_back(ReadTestImage(mTemp / name));
            }
        }
        for (std::size_t f = 0; f < frames[2].size(); ++f) {
            SCOPED_TRACE(testing::Message() << "frame " << 6 * (f + 1));
            const std::vector<float>& want = frames[2][f].mPixels;
            ASSERT_EQ(want.size(), mPicture.size());
            long largest = 0, changed = 0;
            for (std::size_t i = 0; i < want.size(); ++i) {
                for (int k : {0, 1}) {
                    ASSERT_EQ(frames[std::size_t(k)][f].mPixels.size(), want.size());
                    largest = std::max(largest, std::labs(std::lround(frames[std::size_t(k)][f].mPixels[i] * 255.0f) -
                                                          std::lround(want[i] * 255.0f)));
                }
                changed += std::lround(want[i] * 255.0f) != std::lround(mPicture[i] * 255.0f);
            }
            EXPECT_LE(largest, 2);
            EXPECT_GT(changed, 0) << "the ring shows";
        }
    }
}

} // namespace
} // namespace krvhost_test
