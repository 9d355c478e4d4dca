// The spiral blur's passes in the integer builds through the built krvhost: the two light
// filters that run it on their straight light images ("KRV Vivuv Ozirero" in its tornado mode,
// "KRV Vivir Adidi" in its whirl mode) and "KRV Spin Blur" and "KRV Spiral Blur", in 8 and 16
// bits against float, each in its own levels. The integer passes round their sums, so a
// cascade of three or four passes stays within a level or so of float; truncated sums lose up
// to a level per pass and drift two to ten levels away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "CliFixture.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

constexpr int kWidth = 320, kHeight = 240;

// Colour ramps over an alpha that falls smoothly from opaque to two fifths across the picture,
// or over full alpha.
std::vector<float> Picture(bool softAlpha)
{
    std::vector<float> samples;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            samples.push_back(float(x) / float(kWidth - 1));
            samples.push_back(float(y) / float(kHeight - 1));
            samples.push_back(0.5f + 0.5f * std::sin(float(x + 2 * y) * 0.05f));
            samples.push_back(softAlpha ? 1.0f - 0.6f * float(x + y) / float(kWidth + kHeight - 2) : 1.0f);
        }
    }
    return samples;
}

// `filter` on `input` with its settings in `depth`, written at that depth's precision (float
// as a float TIFF), read back as samples 0...1; empty when the run failed.
std::vector<float> Render(const TempFolder& temp, const std::string& filter, const std::string& input,
                          const std::vector<std::string>& settings, const std::string& depth)
{
    const bool isFloat = depth == "float";
    const std::string out = temp / ("out_" + depth + (isFloat ? ".tif" : ".png"));
    std::vector<std::string> args = {"render", filter, input, "-o", out, "--depth", depth,
                                     "--out-type", isFloat ? "float" : (depth == "8" ? "uint8" : "uint16"),
                                     "--strict", "--modules", KRVHOST_BUILT_MODULES};
    for (const std::string& setting : settings) {
        args.push_back("--set");
        args.push_back(setting);
    }
    const RunResult run = RunKrvhost(temp, args);
    EXPECT_EQ(run.mExit, 0) << filter << " " << depth << ": " << run.mErr;
    return ReadTestImage(out).mPixels;
}

// The 99th percentile of the differences of an integer render from the float render, in the
// levels of a build whose white is `white`: the float render held to 0...1 as the integer
// builds hold it, colour counted by the float render's alpha (the colour of a nearly clear
// pixel means little), alpha as it is.
double Percentile99(const std::vector<float>& got, const std::vector<float>& flt, double white)
{
    std::vector<double> differences;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const double weight = i % 4 == 3 ? 1.0 : std::clamp(double(flt[i - i % 4 + 3]), 0.0, 1.0);
        differences.push_back(std::fabs(double(got[i]) - std::clamp(double(flt[i]), 0.0, 1.0)) * white * weight);
    }
    std::sort(differences.begin(), differences.end());
    return differences[std::size_t(double(differences.size() - 1) * 0.99)];
}

TEST(KrvhostSpiralBlurDepths, IntegerCascadesStayWithinTwoLevelsOfFloat)
{
    TempFolder temp;
    const std::vector<float> soft = Picture(true), opaque = Picture(false);
    ASSERT_TRUE(WriteTestImage(temp / "soft.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT16, soft));
    ASSERT_TRUE(WriteTestImage(temp / "opaque.png", kWidth, kHeight, 4, OIIO::TypeDesc::UINT16, opaque));
    // The light filters accumulate straight, so soft alpha shows the sums alone. The blurs
    // accumulate premultiplied and divide by alpha with truncation after every pass, which
    // alone drifts soft alpha some levels in the integer builds: on full alpha that division
    // is exact and the sums are left to show.
    struct Case {
        const char* filter;
        std::vector<std::string> settings;
        bool softAlpha;
    };
    const Case cases[] = {
        {"KRV Vivuv Ozirero", {"Ray Arc=120", "Light Strength=1.3"}, true},
        {"KRV Vivir Adidi", {"Ray Arc=120", "Light Strength=1.3"}, true},
        {"KRV Spin Blur", {"Spin Amount=180"}, false},
        {"KRV Spin Blur", {"Spin Amount=180", "Kind=Smear"}, false},
        {"KRV Spiral Blur", {"Spin Amount=180", "Zoom=40"}, false},
        {"KRV Spiral Blur", {"Spin Amount=180", "Zoom=40", "Kind=Smear"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.settings.back());
        const std::string input = temp / (c.softAlpha ? "soft.png" : "opaque.png");
        const std::vector<float>& picture = c.softAlpha ? soft : opaque;
        const std::vector<float> flt = Render(temp, c.filter, input, c.settings, "float");
        ASSERT_EQ(flt.size(), picture.size());
        std::size_t changed = 0;
        for (std::size_t i = 0; i < picture.size(); ++i) changed += std::fabs(flt[i] - picture[i]) > 2.0f / 255.0f;
        EXPECT_GT(changed, picture.size() / 4) << "the passes change the picture";
        for (const auto& [depth, white] : {std::pair<const char*, double>{"8", 255.0}, {"16", 32768.0}}) {
            const std::vector<float> got = Render(temp, c.filter, input, c.settings, depth);
            ASSERT_EQ(got.size(), picture.size()) << depth;
            EXPECT_LE(Percentile99(got, flt, white), 2.0) << depth << " bits";
        }
    }
}

} // namespace
} // namespace krvhost_test
