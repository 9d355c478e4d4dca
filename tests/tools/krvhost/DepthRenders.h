// Renders of the built krvhost in one depth, read back as 8-bit levels, for tests that compare
// the depths of a filter.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliSupport.h"
#include "ImageFiles.h"

namespace krvhost_test {

// `filter` on `input` (empty: the built-in picture) with its settings ("Name=value", or "Name@T=value" for a key) under
// --strict in `depth`, written as 8-bit samples into the folder, with `extraArgs` after the
// settings; the levels, empty when the run failed.
inline std::vector<long> RenderLevels(const TempFolder& temp, const std::string& filter, const std::string& input,
                                      const std::vector<std::string>& settings, const std::string& depth,
                                      const std::vector<std::string>& extraArgs = {})
{
    const std::string out = temp / ("out_" + depth + ".png");
    std::vector<std::string> args = {"render", filter, "-o", out, "--depth", depth,
                                     "--out-type", "uint8", "--strict", "--modules", KRVHOST_BUILT_MODULES};
    if (!input.empty()) args.insert(args.begin() + 2, input);
    for (const std::string& setting : settings) {
        // "Name@T=value" is a key frame.
        args.push_back(setting.find('@') == std::string::npos ? "--set" : "--key");
        args.push_back(setting);
    }
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    const RunResult run = RunKrvhost(temp, args);
    EXPECT_EQ(run.mExit, 0) << filter << " " << depth << ": " << run.mErr;
    const TestImage image = ReadTestImage(out);
    std::vector<long> levels;
    for (float v : image.mPixels) levels.push_back(std::lround(v * 255.0f));
    return levels;
}

// The largest difference between two renders' levels (red, green, blue, alpha per pixel),
// colour counted by its alpha: the colour of a clear pixel means nothing. Infinite when the
// sizes differ.
inline double LargestAlphaWeightedDifference(const std::vector<long>& a, const std::vector<long>& b)
{
    if (a.size() != b.size()) return INFINITY;
    auto weighted = [](const std::vector<long>& r, std::size_t i) {
        return i % 4 == 3 ? double(r[i]) : double(r[i]) * double(r[i - i % 4 + 3]) / 255.0;
    };
    double largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::fabs(weighted(a, i) - weighted(b, i)));
    return largest;
}

// `filter` at its settings ("Name=value") in `depth` with `threads` workers (--threads), under
// --strict, written as TIFF in the module's depth; its samples, empty when the run failed.
inline std::vector<float> RenderWithWorkers(const TempFolder& temp, const std::string& filter, const std::string& depth,
                                            const std::string& threads, const std::vector<std::string>& settings,
                                            const std::vector<std::string>& extraArgs)
{
    const std::string out = temp / ("workers_" + depth + "_" + threads + ".tif");
    std::vector<std::string> args = {"render", filter, "-o", out, "--depth", depth, "--strict", "--threads", threads,
                                     "--modules", KRVHOST_BUILT_MODULES};
    for (const std::string& setting : settings) {
        args.push_back("--set");
        args.push_back(setting);
    }
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    const RunResult run = RunKrvhost(temp, args);
    EXPECT_EQ(run.mExit, 0) << filter << " " << depth << ": " << run.mErr;
    return ReadTestImage(out).mPixels;
}

// How many pixels of two renders' levels differ by more than `threshold` (alpha-weighted, as
// LargestAlphaWeightedDifference); `largest` gets the largest difference.
inline long PixelsBeyond(const std::vector<long>& a, const std::vector<long>& b, double threshold, double& largest)
{
    long beyond = 0;
    largest = 0;
    for (std::size_t p = 0; p + 4 <= a.size() && p + 4 <= b.size(); p += 4) {
        const std::vector<long> pa(a.begin() + long(p), a.begin() + long(p) + 4);
        const std::vector<long> pb(b.begin() + long(p), b.begin() + long(p) + 4);
        const double d = LargestAlphaWeightedDifference(pa, pb);
        largest = std::max(largest, d);
        beyond += d > threshold;
    }
    return beyond;
}

} // namespace krvhost_test
