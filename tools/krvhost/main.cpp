// krvhost: the suite's filters on image files, from the command line.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/krvhost/Commands.h"
#include "tools/krvhost/ImageIo.h"
#include "tools/krvhost/Session.h"
#include "tools/krvhost/StopDocument.h"
#include "tools/krvhost/TemporaryFiles.h"

namespace {

using namespace krvhost;

void OnSignal(int signal)
{
    // A second signal ends at once, leaving no temporary file behind; the first lets the suite
    // stop, the frames in flight be written and the host tear down.
    if (StopFlag().exchange(true)) {
        RemoveTemporaryFiles();
        WriteStopDocument(signal);
        // Ends without running exit handlers or flushing stdio; the status follows the shell's
        // habit, 130 for SIGINT.
        _exit(128 + signal);
    }
    StopSignal().store(signal);
}

void InstallSignals()
{
    struct sigaction action {};
    // The flags stay zero, so SA_RESTART is not set and a blocking system call may return early
    // with EINTR after a signal.
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Finish(Report& report, const std::string& command, int exit, const std::string& error)
{
    // A second signal that already wrote its document ends the process before this point.
    if (report.mJson && ClaimDocument()) {
        JsonWriter json;
        json.BeginObject().Key("schema").Int(1).Key("command").String(command).Key("ok").Bool(exit == 0);
        json.Key("exit").Int(exit).Key("error");
        if (error.empty()) json.Null(); else json.String(error);
        json.Key("warnings").Strings(report.mWarnings).Key("files").Strings(report.mFiles);
        if (report.mFailedFrame) {
            json.Key("failed_frame").Int(*report.mFailedFrame).Key("suite_error").Int(report.mSuiteError);
        }
        json.Key("result");
        // A failed run reports a null result even if the command had already filled one in.
        if (report.mResult && exit == 0) json.Raw(report.mResult->Text()); else json.Null();
        json.EndObject();
        const std::string text = json.Text() + "\n";
        std::fwrite(text.data(), 1, text.size(), report.mOut);
        std::fflush(report.mOut);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "krvhost: %s\n", error.c_str());
    }
    return exit;
}

} // namespace

int main(int argc, char** argv)
{
    // The modules may print; only krvhost's own output reaches standard output.
    const int ownOut = dup(STDOUT_FILENO);
    // Must follow the dup above, which saved the real standard output. From here a plain printf
    // goes to standard error, and only writes through out reach the caller's pipe.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    std::FILE* out = ownOut >= 0 ? fdopen(ownOut, "w") : stderr;
    InstallSignals();
    KeepFrameMemory();
    UseFileThreads(0); // every processor until --threads says otherwise

    std::vector<std::string> args(argv + 1, argv + argc);
    Report report;
    report.mOut = out;
    if (args.empty()) {
        std::fprintf(stderr, "krvhost: no command (%s); see krvhost --help\n", CommandNames().c_str());
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || (args[0] == "help" && args.size() == 1)) {
        std::fputs(MainHelpText().c_str(), out);
        return kExitOk;
    }
    if (args[0] == "--version") {
        std::fprintf(out, "%s\n", kVersion);
        return kExitOk;
    }
    std::string name = args[0];
    args.erase(args.begin());
    if (name == "help") {
        // "help render" is turned into "render --help". A lone "help" was answered above, so args
        // still has an element here.
        name = args[0];
        args = {"--help"};
        if (name == "help") {
            std::fputs(HelpCommandText().c_str(), out);
            return kExitOk;
        }
    }
    const CommandSpec* command = FindCommand(name);
    // Read ahead of ParseArgs so that an unknown command or a bad option is already reported as
    // JSON when --json was given.
    for (const std::string& arg : args) {
        report.mJson = report.mJson || arg == "--json";
        report.mQuiet = report.mQuiet || arg == "--quiet";
    }
    // Set up before the command starts, with the raw descriptor rather than the stream.
    if (report.mJson) PrepareStopDocument(ownOut >= 0 ? ownOut : STDERR_FILENO, name);
    if (command == nullptr) {
        return Finish(report, name, kExitUsage,
                      "unknown command \"" + name + "\" (" + CommandNames() + "); see krvhost --help");
    }
    // Looked for before parsing, so --help works beside options that ParseArgs would refuse. The
    // text is plain even with --json.
    for (const std::string& arg : args) {
        if (arg == "--help") {
            std::fputs(HelpText(*command).c_str(), out);
            return kExitOk;
        }
    }
    // Declared outside the try block so that the handlers below can still finish it; console and
    // report only point to it.
    ProgressDisplay display(ProgressDisplay::ModeFor(report.mQuiet), stderr);
    report.mDisplay = &display;
    ConsoleUi console(&display);
    report.mUi = &console;
    try {
        const ParsedArgs parsed = ParseArgs(*command, args);
        if (name == "list") RunList(parsed, report);
        else if (name == "info") RunInfo(parsed, report);
        else if (name == "render") RunRender(parsed, report);
        else if (name == "demo") RunDemo(parsed, report);
        else if (name == "sheet") RunSheet(parsed, report);
        else if (name == "preset") RunPreset(parsed, report);
    } catch (const Failure& failure) {
        // The display draws on standard error, where Finish prints the message, so it has to end
        // first.
        display.Finish();
        return Finish(report, name, failure.mExit, failure.mMessage);
    } catch (const std::exception& e) {
        // Anything other than a Failure is reported as internal, but still through Finish, so a
        // JSON caller gets its document.
        display.Finish();
        return Finish(report, name, kExitFilter, std::string("internal error: ") + e.what());
    }
    return Finish(report, name, kExitOk, "");
}
