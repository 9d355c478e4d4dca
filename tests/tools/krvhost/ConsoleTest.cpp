// The progress bar and the help pages.
#include <gtest/gtest.h>

#include "tools/krvhost/ConsoleUi.h"
#include "tools/krvhost/HostUiSuite.h"
#include "tools/krvhost/Options.h"
#include "tools/krvhost/Session.h"
#include "tools/krvhost/Progress.h"

namespace krvhost_test {
namespace {

using namespace krvhost;

// Measures how many columns a frame fills. The erase sequence moves no cursor and the carriage
// return and newline draw nothing, so none of them count: "\r\x1b[Kab\n" gives 2. Bytes are
// counted, which equals columns only while the text is single-byte.
std::size_t VisibleWidth(const std::string& frame)
{
    std::string text = frame;
    const std::size_t erase = text.find("\x1b[K");
    // Three is the length of the sequence: the escape byte, the bracket and the K.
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
    // Widths 0 and 1 both allow nothing visible, and 80 allows 79. Without the max, a width of 0
    // would give -1, which as a size_t is so large that any frame would pass.
    for (int columns : {0, 1, 5, 20, 40, 80, 200}) {
        const std::string frame = RenderBar(state, columns, false);
        EXPECT_LE(VisibleWidth(frame), size_t(std::max(columns - 1, 0))) << columns;
        EXPECT_EQ(frame.front(), '\r');
        // The state is the same and just the last argument differs, so the newline comes from that
        // flag, even at width 0.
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
        // The search is cut down to the text between the two headings, so an option named just in
        // the synopsis or an example does not count. This relies on OPTIONS coming before EXIT
        // STATUS; with no OPTIONS heading, substr throws and the test fails.
        const std::string options = help.substr(help.find("\nOPTIONS\n"), help.find("\nEXIT STATUS\n") - help.find("\nOPTIONS\n"));
        for (const OptionSpec& option : command.mOptions) {
            EXPECT_NE(options.find("    " + std::string(option.mName)), std::string::npos) << command.mName << " " << option.mName;
            std::vector<std::string> args = {option.mName};
            // An option that takes a value gets a dummy one, otherwise the parser could object to
            // the missing value.
            if (option.mValue) args.push_back("x");
            EXPECT_NO_THROW({
                try {
                    // No positionals are passed, so a Failure is expected for many commands. One
                    // that speaks of an unknown option is thrown on and fails the check; any other
                    // Failure is dropped, including one about the value "x".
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
    // Each of these four calls breaks one rule: -o without its value, a value attached to --quiet,
    // --time given twice, and one positional too many.
    EXPECT_THROW(ParseArgs(render, {"F", "-o"}), Failure);
    EXPECT_THROW(ParseArgs(render, {"F", "-o", "a", "--quiet=1"}), Failure);
    EXPECT_THROW(ParseArgs(render, {"F", "-o", "a", "--time", "1s", "--time", "2s"}), Failure);
    EXPECT_THROW(ParseArgs(render, {"F", "in", "extra", "-o", "a"}), Failure);
    // Both spellings are taken, and the attached one splits at its first equals sign, so
    // "--set=A=1" yields "A=1". Unlike --time, --set may repeat, and its values keep their order.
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
    // The first frame wins: this one neither replaces it nor waits behind it, so a single take
    // leaves nothing.
    ui.AlertFrame("a second one");
    EXPECT_EQ(ui.TakeAlertFrame(), std::optional<std::string>("Unexpected Motion Tracker Error"));
    EXPECT_FALSE(ui.TakeAlertFrame());

    EXPECT_FALSE(ui.PanelAsked());
    ui.AnswerOpen("/tmp/a.kva");
    EXPECT_EQ(ui.OpenFile("Load"), std::optional<std::string>("/tmp/a.kva"));
    // No save answer has been given yet, so the panel is cancelled, but it still counts as asked.
    EXPECT_FALSE(ui.SaveFile("Save", "kvs"));
    EXPECT_TRUE(ui.PanelAsked());
    ui.ForgetPanels();
    EXPECT_FALSE(ui.PanelAsked());

    // A save panel for another kind of file is cancelled rather than answered with a name the
    // suite would add its own extension to.
    ui.AnswerSave("/tmp/p.KVS");
    // The extension is compared without regard to case, and the path comes back as it was given.
    EXPECT_EQ(ui.SaveFile("Save", "kvs"), std::optional<std::string>("/tmp/p.KVS"));
    EXPECT_FALSE(ui.SaveRefused());
    ui.AnswerSave("/tmp/p.kvp");
    EXPECT_FALSE(ui.SaveFile("Save", "kvs"));
    // What is reported is the extension the panel wanted, not the one the answer had.
    EXPECT_EQ(ui.SaveRefused(), std::optional<std::string>("kvs"));
    ui.ForgetPanels();
    EXPECT_FALSE(ui.SaveRefused());
    // ForgetPanels cleared the refusal but not the answer, so p.kvp is still there, and an empty
    // extension accepts it.
    EXPECT_EQ(ui.SaveFile("Save", ""), std::optional<std::string>("/tmp/p.kvp"));
    ui.AnswerSave(std::nullopt);

    // Alerts are kept until taken; the panels' own lines are not alerts.
    EXPECT_TRUE(ui.TakeAlerts().empty());
    ui.Alert("Write failed.");
    EXPECT_EQ(ui.TakeAlerts(), std::vector<std::string>{"Write failed."});
    EXPECT_TRUE(ui.TakeAlerts().empty());

    EXPECT_TRUE(ui.ProgressStep());
    // The flag is shared by the whole process, so it has to be lowered again before the test ends
    // or later tests would see a stop.
    StopFlag().store(true);
    EXPECT_FALSE(ui.ProgressStep());
    StopFlag().store(false);
}

TEST(KrvhostConsole, TheHostUiSuiteAnswersThroughTheLiveConsole)
{
    // The suite is fetched before any console exists and used throughout, so it must look up the
    // live console at each call.
    const KRV_HostUISuite1& suite = *HostUiSuite();
    // The starting text shows that a cancel really empties the buffer. It holds 15 characters and
    // the terminator.
    char path[16] = "untouched";
    // With no console every panel is cancelled.
    EXPECT_EQ(suite.OpenFile("Load", "", "", "", path, sizeof path), KRV_HostUI_CANCEL);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(suite.PresetType(), KRV_HostUI_PRESET_CANCEL);

    ConsoleUi ui(nullptr);
    EXPECT_EQ(ConsoleUi::Live(), &ui);
    {
        ConsoleUi inner(nullptr); // the latest made answers, the earlier again once it goes
        EXPECT_EQ(ConsoleUi::Live(), &inner);
    }
    EXPECT_EQ(ConsoleUi::Live(), &ui);

    // Texts arrive in Mac OS Roman and are kept as UTF-8.
    suite.AlertFrame("Dur\x8E" "e");
    // Byte 8E is e-acute in Mac OS Roman and C3 A9 in UTF-8. The literals are split because a
    // following "e" would be read as part of the hex escape.
    EXPECT_EQ(ui.TakeAlertFrame(), std::optional<std::string>("Dur\xC3\xA9" "e"));

    ui.AnswerOpen("/tmp/a.kva");
    EXPECT_EQ(suite.OpenFile("Load", "", "kva\nkvs", "", path, sizeof path), KRV_HostUI_OK);
    EXPECT_STREQ(path, "/tmp/a.kva");
    ui.AnswerSave("/tmp/a-path-too-long-for-16.kvs"); // a path that does not fit is a cancel
    // The path has 31 characters and needs 32 bytes. The buffer is emptied, neither cut short nor
    // left with the earlier path.
    EXPECT_EQ(suite.SaveFile("Untitled", "kvs", "", path, sizeof path), KRV_HostUI_CANCEL);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(suite.ChooseFolder("/tmp", path, sizeof path), KRV_HostUI_CANCEL);

    EXPECT_EQ(suite.PresetType(), KRV_HostUI_PRESET_CANCEL);
    for (int32_t kind : {KRV_HostUI_PRESET_STATIC, KRV_HostUI_PRESET_ANIMATED}) {
        ui.AnswerPresetType(kind);
        EXPECT_EQ(suite.PresetType(), kind);
    }

    // The load options keep the cells the panel opened with.
    int32_t preserve = 7, current = 7;
    // Both cells start at 7, so the checks below show that each was overwritten with its own
    // argument.
    EXPECT_EQ(suite.PresetLoadOptions(1, KRV_HostUI_NO_SELECTION, &preserve, &current), KRV_HostUI_OK);
    EXPECT_EQ(preserve, 1);
    EXPECT_EQ(current, KRV_HostUI_NO_SELECTION);

    suite.ProgressBegin("Analysing");
    suite.ProgressShow(nullptr, 40.0);
    EXPECT_EQ(suite.ProgressStep(), KRV_HostUI_PROGRESS_CONTINUE);
    StopFlag().store(true);
    EXPECT_EQ(suite.ProgressStep(), KRV_HostUI_PROGRESS_CANCEL);
    StopFlag().store(false);
    suite.ProgressEnd();
}

} // namespace
} // namespace krvhost_test
