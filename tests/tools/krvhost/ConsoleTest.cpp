// The progress bar and the help pages.
#include <gtest/gtest.h>

#include "tools/krvhost/ConsoleUi.h"
#include "tools/krvhost/Options.h"
#include "tools/krvhost/Session.h"
#include "tools/krvhost/Progress.h"

namespace krvhost_test {
namespace {

using namespace krvhost;

std::size_t VisibleWidth(const std::string& frame)
{
    std::string text = frame;
    const std::size_t erase = text.find("\x1b[K");
    if (erase != std::string::npos) text.erase(erase, 3);
    std::size_t width = 0;
    for (char c : text) width += c != '\r' && c != '\n';
    return width;
}

TEST(KrvhostConsole, TheBarNeverPassesTheTerminalsWidthAndEndsWithANewline)
{
    BarState state;
    state.mFrame = 123;
    state.mFrames = 10000;
    state.mPercent = 57;
    state.mElapsed = 3725;
    state.mRemaining = 99999;
    for (int columns : {0, 1, 5, 20, 40, 80, 200}) {
        const std::string frame = RenderBar(state, columns, false);
        EXPECT_LE(VisibleWidth(frame), size_t(std::max(columns - 1, 0))) << columns;
        EXPECT_EQ(frame.front(), '\r');
        const std::string last = RenderBar(state, columns, true);
        EXPECT_EQ(last.back(), '\n');
    }
    state.mPercent = -1; // no percent reported: the bar still draws
    EXPECT_NE(RenderBar(state, 80, false).find("frame 123/10000"), std::string::npos);
}

TEST(KrvhostConsole, EveryHelpPageNamesEachOptionItsParserAccepts)
{
    for (const CommandSpec& command : CommandTable()) {
        const std::string help = HelpText(command);
        for (const char* section : {"NAME\n", "\nSYNOPSIS\n", "\nDESCRIPTION\n", "\nOPTIONS\n", "\nEXIT STATUS\n",
                                    "\nENVIRONMENT\n", "\nEXAMPLES\n"}) {
            EXPECT_NE(help.find(section), std::string::npos) << command.mName << section;
        }
        const std::string options = help.substr(help.find("\nOPTIONS\n"), help.find("\nEXIT STATUS\n") - help.find("\nOPTIONS\n"));
        for (const OptionSpec& option : command.mOptions) {
            EXPECT_NE(options.find("    " + std::string(option.mName)), std::string::npos) << command.mName << " " << option.mName;
            std::vector<std::string> args = {option.mName};
            if (option.mValue) args.push_back("x");
            EXPECT_NO_THROW({
                try {
                    ParseArgs(command, args);
                } catch (const Failure& f) {
                    // Only the positional count may object, never the option itself.
                    if (f.mMessage.find("unknown option") != std::string::npos) throw;
                }
            }) << command.mName << " " << option.mName;
        }
    }
}

TEST(KrvhostConsole, TheParserRefusesWhatItDoesNotKnow)
{
    const CommandSpec& render = *FindCommand("render");
    EXPECT_THROW(ParseArgs(render, {"F", "-o"}), Failure);
    EXPECT_THROW(ParseArgs(render, {"F", "-o", "a", "--quiet=1"}), Failure);
    EXPECT_THROW(ParseArgs(render, {"F", "-o", "a", "--time", "1s", "--time", "2s"}), Failure);
    EXPECT_THROW(ParseArgs(render, {"F", "in", "extra", "-o", "a"}), Failure);
    const ParsedArgs args = ParseArgs(render, {"F", "-o", "a", "--set=A=1", "--set", "B=2"});
    EXPECT_EQ(args.All("--set"), (std::vector<std::string>{"A=1", "B=2"}));
    try {
        ParseArgs(render, {"F", "--colour"});
    } catch (const Failure& f) {
        EXPECT_EQ(f.mExit, kExitUsage);
        EXPECT_NE(f.mMessage.find("see krvhost render --help"), std::string::npos);
    }
}

TEST(KrvhostConsole, AnAlertFrameIsTakenOnceAndTheLiveStopCancelsPanels)
{
    ConsoleUi ui(nullptr);
    EXPECT_FALSE(ui.TakeAlertFrame());
    ui.AlertFrame("Unexpected Motion Tracker Error");
    ui.AlertFrame("a second one");
    EXPECT_EQ(ui.TakeAlertFrame(), std::optional<std::string>("Unexpected Motion Tracker Error"));
    EXPECT_FALSE(ui.TakeAlertFrame());

    EXPECT_FALSE(ui.PanelAsked());
    ui.AnswerOpen("/tmp/a.kva");
    EXPECT_EQ(ui.OpenFile("Load"), std::optional<std::string>("/tmp/a.kva"));
    EXPECT_FALSE(ui.SaveFile("Save"));
    EXPECT_TRUE(ui.PanelAsked());

    EXPECT_TRUE(ui.ProgressStep(1, 10));
    StopFlag().store(true);
    EXPECT_FALSE(ui.ProgressStep(2, 10));
    StopFlag().store(false);
}

} // namespace
} // namespace krvhost_test
