// Every krvhost command line the manual shows — the README's sh blocks and the EXAMPLES of each
// `krvhost help CMD` page, read as they stand when the test runs — run in a scratch folder on
// the built modules. An example that krvhost refuses as a usage error (exit 2) is a fault of
// the manual or of the program.
//
// The inputs an example names are made first (small pictures, sequence frames, a preset saved
// by krvhost, a state file, a cells file), and the folders of its outputs. For speed only: a
// render or sheet without INPUT gets --size 192x108 (the built-in picture is 1920x1080), demo
// gets --no-sheets (its sheets, full-size cells in three depths, take minutes and are the
// golden sheets their own tests render), a farm's $START-$END is 1001-1002, and a sequence
// input holds only the frames rendered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "CliSupport.h"
#include "ImageFiles.h"
#include "tools/krvhost/Options.h"
#include "tools/krvhost/TimeGrammar.h"

namespace krvhost_test {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::string> kFarmVariables = {{"START", "1001"}, {"END", "1002"}};

// Words of one command line as sh splits them: quotes, backslash escapes, $NAME and ${NAME}
// from kFarmVariables, and a comment from an unquoted # that starts a word.
std::vector<std::string> ShellWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote == '\'') {
            if (c == '\'') quote = 0; else word += c;
            continue;
        }
        if (c == '$' && quote != '\'') {
            std::size_t end = i + 1;
            const bool braced = end < line.size() && line[end] == '{';
            if (braced) ++end;
            const std::size_t start = end;
            while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
            const auto value = kFarmVariables.find(line.substr(start, end - start));
            EXPECT_NE(value, kFarmVariables.end()) << "unknown variable in " << line;
            if (value != kFarmVariables.end()) word += value->second;
            i = end - (braced ? 0 : 1);
            inWord = true;
            continue;
        }
        if (quote == '"') {
            if (c == '"') quote = 0;
            else if (c == '\\' && i + 1 < line.size() && std::string("\"\\$`").find(line[i + 1]) != std::string::npos) word += line[++i];
            else word += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '#' && !inWord) {
            break;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

bool IsKrvhostLine(const std::string& line)
{
    const std::size_t start = line.find_first_not_of(' ');
    return start != std::string::npos && line.compare(start, 8, "krvhost ") == 0;
}

// The krvhost lines of the README's sh blocks, continuation lines joined.
std::vector<std::string> ReadmeCommandLines()
{
    std::ifstream in(KRVHOST_README);
    EXPECT_TRUE(in) << KRVHOST_README;
    std::vector<std::string> lines;
    std::string line;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock && line.substr(3) == "sh";
            continue;
        }
        if (!inBlock) continue;
        std::string joined = line;
        while (!joined.empty() && joined.back() == '\\' && std::getline(in, line)) {
            joined.pop_back();
            joined += line;
        }
        if (IsKrvhostLine(joined)) lines.push_back(joined);
    }
    return lines;
}

// The krvhost lines under EXAMPLES of each command's help page.
std::vector<std::string> HelpCommandLines()
{
    std::vector<std::string> lines;
    TempFolder temp;
    for (const krvhost::CommandSpec& command : krvhost::CommandTable()) {
        const RunResult help = RunKrvhost(temp, {"help", command.mName});
        EXPECT_EQ(help.mExit, 0) << command.mName;
        std::istringstream page(help.mOut);
        std::string line;
        bool examples = false;
        while (std::getline(page, line)) {
            if (line == "EXAMPLES") examples = true;
            else if (examples && IsKrvhostLine(line)) lines.push_back(line);
        }
    }
    return lines;
}

bool WritePicture(const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    const std::string ext = fs::path(path).extension().string();
    std::vector<float> samples = RampPicture(32, 18, 1);
    if (ext == ".jpg" || ext == ".jpeg") {
        std::vector<float> rgb;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (i % 4 != 3) rgb.push_back(samples[i]);
        }
        return WriteTestImage(path, 32, 18, 3, OIIO::TypeDesc::UINT8, rgb);
    }
    return WriteTestImage(path, 32, 18, 4, ext == ".exr" ? OIIO::TypeDesc::HALF : OIIO::TypeDesc::UINT16, samples);
}

// A still or, with a frame placeholder, the frames of --frames (else --shot, else 1-3).
void MakeImageInput(const std::string& path, const krvhost::ParsedArgs& args)
{
    krvhost::FramePattern pattern;
    std::string error;
    ASSERT_TRUE(krvhost::ParsePattern(path, &pattern, &error)) << error;
    if (!pattern.mHasPlaceholder) {
        ASSERT_TRUE(WritePicture(path)) << path;
        return;
    }
    krvhost::FrameRange range{1, 3};
    const std::string text = args.Has("--frames") ? args.Get("--frames") : args.Get("--shot", "1-3");
    ASSERT_TRUE(krvhost::ParseFrameRange(text, &range, &error)) << error;
    for (int64_t frame = range.mFirst; frame <= range.mLast; ++frame) {
        ASSERT_TRUE(WritePicture(pattern.Name(frame))) << pattern.Name(frame);
    }
}

// Makes the files the example reads, and the folder of its output.
void MakeInputs(const TempFolder& scratch, const std::vector<std::string>& env, const std::string& name,
                const krvhost::ParsedArgs& args)
{
    const std::string filter = args.mPositional.empty() ? std::string() : args.mPositional[name == "preset" ? 1 : 0];
    if ((name == "render" || name == "sheet") && args.mPositional.size() > 1) {
        MakeImageInput(scratch / args.mPositional[1], args);
    }
    for (const std::string& layer : args.All("--layer")) {
        MakeImageInput(scratch / layer.substr(layer.find('=') + 1), args);
    }
    if (args.Has("--preset")) {
        const RunResult saved = RunKrvhost(scratch, {"preset", "save", filter, "-o", scratch / args.Get("--preset")}, env);
        ASSERT_EQ(saved.mExit, 0) << saved.mErr;
    }
    if (args.Has("--load-state")) {
        const RunResult saved = RunKrvhost(
            scratch, {"render", filter, "-o", scratch / "state-frame.png", "--size", "32x18", "--save-state", scratch / args.Get("--load-state")}, env);
        ASSERT_EQ(saved.mExit, 0) << saved.mErr;
    }
    if (args.Has("--cells")) {
        WriteFile(scratch / args.Get("--cells"), "defaults |\n");
    }
    if (args.Has("-o") && name != "demo") {
        fs::create_directories(fs::path(scratch / args.Get("-o")).parent_path());
    }
}

void RunExample(const std::string& source, const std::string& line)
{
    SCOPED_TRACE(source + ": " + line);
    std::vector<std::string> words = ShellWords(line);
    ASSERT_GE(words.size(), 2u);
    words.erase(words.begin());
    const std::vector<std::string> env = {std::string("KRV_MODULE_DIR=") + KRVHOST_BUILT_MODULES};
    const TempFolder scratch;
    // The example's relative names lie in the scratch folder, krvhost's working folder too.
    struct WorkIn {
        explicit WorkIn(const std::string& folder) { fs::current_path(folder); }
        ~WorkIn() { fs::current_path(fs::temp_directory_path()); }
    } workIn(scratch.Path());
    if (const krvhost::CommandSpec* command = krvhost::FindCommand(words[0])) {
        const std::vector<std::string> rest(words.begin() + 1, words.end());
        krvhost::ParsedArgs args;
        try {
            args = krvhost::ParseArgs(*command, rest);
        } catch (const krvhost::Failure& failure) {
            FAIL() << "refused as usage: " << failure.mMessage;
        }
        MakeInputs(scratch, env, words[0], args);
        // The demo's full-size pictures are the demo test's; the examples only show that they run.
        const bool onPicture =
            ((words[0] == "render" || words[0] == "sheet") && args.mPositional.size() < 2) || words[0] == "demo";
        if (onPicture && !args.Has("--size")) {
            words.insert(words.end(), {"--size", "192x108"});
        }
        if (words[0] == "demo" && !args.Has("--no-sheets")) {
            words.push_back("--no-sheets");
        }
    }
    const RunResult run = RunKrvhost(scratch, words, env);
    EXPECT_NE(run.mExit, 2) << run.mErr;
}

TEST(KrvhostManual, TheReadmeExamplesRun)
{
    const std::vector<std::string> lines = ReadmeCommandLines();
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines) RunExample("README.md", line);
}

TEST(KrvhostManual, TheHelpPageExamplesRun)
{
    const std::vector<std::string> lines = HelpCommandLines();
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines) RunExample("krvhost help", line);
}

} // namespace
} // namespace krvhost_test
