// The fixture of the CLI tests: a temporary folder holding the test module (module/) under the
// three module names, and krvhost started on it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "JsonRead.h"

namespace krvhost_test {

class KrvhostCli : public ::testing::Test {
protected:
    void SetUp() override { mModules = MakeTestModuleFolder(mTemp); }
    RunResult Run(std::vector<std::string> args, const std::vector<std::string>& env = {})
    {
        args.push_back("--modules");
        args.push_back(mModules);
        return RunKrvhost(mTemp, args, env);
    }
    std::string Out(const std::string& name) { return mTemp / name; }

    TempFolder mTemp;
    std::string mModules;
};

// The one JSON document on standard output; a failed expectation when there is not exactly one.
inline JsonValue Document(const RunResult& run)
{
    const std::optional<JsonValue> json = ParseJson(run.mOut);
    EXPECT_TRUE(json.has_value()) << "not one JSON document: " << run.mOut;
    return json.value_or(JsonValue{});
}

// The six "Compare" rows of a filter's `params` listing, from row `first` on.
inline void ExpectCompareRows(const JsonValue& params, std::size_t first)
{
    const char* names[] = {"Compare", "Compare Mode", "Wipe/Slide", "Right Offset", "Host Layer", ""};
    const double ids[] = {0x9B0005, 0x9B0001, 0x9B0003, 0x9B0004, 0x9B0007, 0x9B0006};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(params.mArray[first + i]["name"].mString, names[i]);
        EXPECT_EQ(params.mArray[first + i]["id"].mNumber, ids[i]);
    }
}

} // namespace krvhost_test
