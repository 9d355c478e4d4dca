// The sub-commands. Each fills a Report and throws Failure to end with an exit status.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/krvhost/ConsoleUi.h"
#include "tools/krvhost/Json.h"
#include "tools/krvhost/Options.h"
#include "tools/krvhost/Progress.h"

namespace krvhost {

struct Report {
    bool mJson = false;
    bool mQuiet = false;
    std::FILE* mOut = stdout; // krvhost's own standard output
    ProgressDisplay* mDisplay = nullptr;
    // Where the host UI suite sends the suite's alerts and panels.
    ConsoleUi* mUi = nullptr;
    std::optional<JsonWriter> mResult; // the command's result, a complete JSON value
    std::vector<std::string> mWarnings;
    std::vector<std::string> mFiles;  // written
    std::optional<int64_t> mFailedFrame;
    int mSuiteError = 0;

    void Warn(const std::string& text);
    // Adds a file written whole to mFiles and to the document a second stop signal leaves.
    void AddFile(const std::string& path);
    // Text for people on standard output, unless --json or --quiet.
    void Print(const std::string& text);
};

void RunList(const ParsedArgs& args, Report& report);
void RunInfo(const ParsedArgs& args, Report& report);
void RunRender(const ParsedArgs& args, Report& report);
void RunDemo(const ParsedArgs& args, Report& report);
void RunSheet(const ParsedArgs& args, Report& report);
void RunPreset(const ParsedArgs& args, Report& report);

// Failure (output) when path is a folder or its folder does not exist; what names the file.
void CheckFolder(const std::string& path, const char* what);
// Failure (usage) when --whole-result is asked for an output whose format cannot record the
// layer's place in it.
void CheckWholeResultOutput(const std::string& path);

// The identifiers the float module serves, each with its out flags.
struct ServedFilter {
    int32_t mId;
    uint32_t mOutFlags;
    uint32_t mOutFlags2;
};
std::vector<ServedFilter> ProbeServed(const std::string& folder);

// "KRV Channel Blur" → "KRV_Channel_Blur".
std::string FileStem(const std::string& displayName);

} // namespace krvhost
