// Renders of the built krvhost in one depth, read back as 8-bit levels, for tests that compare
// the depths of a filter.
#pragma once

#include <cmath>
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

} // namespace krvhost_test
