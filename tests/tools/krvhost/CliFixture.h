// The fixture of the CLI tests: a temporary folder holding the test module (module/) under the
// three module names, and krvhost started on it.
#pragma once

#include <gtest/gtest.h>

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

} // namespace krvhost_test
