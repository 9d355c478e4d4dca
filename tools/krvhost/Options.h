// The sub-commands, the options each accepts and their help texts: one table the parser, the
// --help pages and the tests read.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace krvhost {

// Exit status.
enum Exit : int {
    kExitOk = 0,
    kExitFilter = 1,
    kExitUsage = 2,
    kExitInput = 3,
    kExitOutput = 4,
    kExitModule = 5,
    kExitInterrupted = 130,
    kExitTerminated = 143,
};

// A failure that ends the sub-command with an exit status.
struct Failure {
    int mExit;
    std::string mMessage;
};

struct OptionSpec {
    const char* mName;  // "--set"; "-o" aliases are listed separately
    const char* mValue; // the value's placeholder, null for a switch
    bool mRepeats;
    const char* mHelp;
};

struct CommandSpec {
    const char* mName;
    const char* mSynopsis;
    const char* mDescription;
    int mMinPositional;
    int mMaxPositional;
    std::vector<OptionSpec> mOptions;
    const char* mExamples;
};

const std::vector<CommandSpec>& CommandTable();
const CommandSpec* FindCommand(const std::string& name);
std::string CommandNames(); // "list, info, ..."

struct ParsedArgs {
    std::vector<std::string> mPositional;
    std::map<std::string, std::vector<std::string>> mValues; // switches hold one empty value
    bool Has(const std::string& name) const { return mValues.count(name) != 0; }
    std::string Get(const std::string& name, const std::string& fallback = "") const;
    std::vector<std::string> All(const std::string& name) const;
};

// Throws Failure (usage) naming the valid choices.
ParsedArgs ParseArgs(const CommandSpec& command, const std::vector<std::string>& args);

// The man page of a sub-command (NAME, SYNOPSIS, DESCRIPTION, OPTIONS, EXIT STATUS,
// ENVIRONMENT, EXAMPLES), and of krvhost itself.
std::string HelpText(const CommandSpec& command);
std::string MainHelpText();
// The manual page of `krvhost help` itself.
std::string HelpCommandText();
inline constexpr const char* kVersion = "krvhost 7.0";

} // namespace krvhost
