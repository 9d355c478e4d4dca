/*
 * Holds the command line as data: one table describes each command's synopsis, positional counts,
 * options and examples, and both the parser and the manual pages are driven by it. A caller finds
 * its command with FindCommand and passes it to ParseArgs, which checks the arguments against that
 * entry and returns them as positionals and values by option name, or throws a Failure. HelpText
 * and MainHelpText print from the same table, so an option added there is accepted and documented
 * together. What a value means is not checked here; it stays text.
 */
#include "tools/krvhost/Options.h"

#include <algorithm>

namespace krvhost {

namespace {

// Options shared by several commands are defined once and copied into their lists, so their help
// reads the same everywhere. The second item is the placeholder for the value, and nullptr there
// marks a flag that takes none. The third tells whether the option may be given more than once.
const OptionSpec kJson{"--json", nullptr, false, "print one JSON document on standard output, also on failure"};
const OptionSpec kQuiet{"--quiet", nullptr, false, "print nothing but errors"};
const OptionSpec kModules{"--modules", "DIR", false, "load the modules and their manifest from DIR"};
const OptionSpec kHelp{"--help", nullptr, false, "show this page"};
// Repeatable, as are --key and --mask: ParseArgs keeps the values in command-line order, and All
// returns them so.
const OptionSpec kSet{"--set", "NAME=VALUE", true, "a static value, in the parameter's own units"};
const OptionSpec kKey{"--key", "NAME@T=VALUE[:hold|linear|bezier]", true, "a key frame at time T"};
const OptionSpec kMask{"--mask", "\"closed|open x,y[:inX,inY:outX,outY] ...\"|@FILE", true,
                       "a mask on the layer, vertices in layer pixels, tangents relative to them; @FILE: "
                       "one mask a line, # comments"};
const OptionSpec kPreset{"--preset", "FILE", false, "load a preset (.kvs, .kva, .kvp) first"};
const OptionSpec kDepth{"--depth", "8|16|float", false, "the module's pixel depth (default: the input's)"};
const OptionSpec kSize{"--size", "WxH", false, "size of the built-in picture (default 1920x1080)"};
const OptionSpec kFps{"--fps", "F", false, "24, 25, 30, 23.976, 29.97, 59.94 or N/D (default: the input's, else 24)"};
// HelpText indents only the first line of an option's help, so the continuation line in this text
// brings its own eight blanks.
const OptionSpec kShot{"--shot", "A-B", false,
                       "the shot's first and last frame numbers, holding every --key (default: the input\n"
                       "        sequence's frames, else frame 0 to the frames rendered, grown to hold every --key)"};
const OptionSpec kThreads{"--threads", "N", false,
                          "processors the suite and the image files' decoding and encoding may use (default: all)"};
const OptionSpec kWholeResult{"--whole-result", nullptr, false,
                              "the whole result the filter returned, not the layer's size; the file records the layer's place"};

// Shared by HelpText and MainHelpText. It is prose only and tied to no constant, so a change to
// the exit codes has to be made here by hand. It must end with a newline, since the heading that
// follows adds just the one that makes the blank line.
const char* const kExitStatus =
    "0 success; 1 the filter failed (error result, posted error, alert frame, a preset header that\n"
    "did not answer, memory that ran out, or a host problem under --strict); 2 usage (sub-command,\n"
    "option, a filter name or identifier the manifest does not list, parameter, value, time, range,\n"
    "pattern, mask); 3 input (INPUT, --layer, --preset, --load-state or a --mask file unreadable or\n"
    "refused, a frame of --frames missing or beyond the input's frames on disk); 4 output (an output,\n"
    "sheet or state file cannot be written, is a folder, or its folder is missing); 5 module (cannot\n"
    "be loaded, manifest missing or damaged, a listed filter this build does not serve); 130 and 143\n"
    "stopped by SIGINT or SIGTERM (after a second signal --json prints a fixed document: ok false,\n"
    "the exit, \"interrupted\" and the files finished so far).\n";

// Printed on the same pages as the exit status and under the same rule for its last newline.
// Nothing in this code reads these variables.
const char* const kEnvironment =
    "KRV_MODULE_DIR       folder of the modules when --modules is not given\n"
    "KRV_MP_PROCESSORS    processors the suite uses (--threads sets it)\n"
    "LANGUAGE, KRV_SYSTEM_ENCODING  the suite's language and the encoding of its names\n"
    "KRVHOST_TEST_FAIL_WORLD_AFTER  tests only: the host refuses worlds after N allocations\n"
    "KRVHOST_TEST_PAUSE_BEFORE_RENAME_MS  tests only: each written frame waits N ms before its rename\n"
    "KRVHOST_TEST_FAIL_CONVERSION  tests only: 1 makes converting each frame for its file run out of memory\n";

// Returns the commands in the order in which the help pages and CommandNames list them. The option
// lists hold copies of the constants above.
std::vector<CommandSpec> BuildTable()
{
    // Each entry holds name, synopsis, description, fewest and most positionals, options and
    // examples. The counts leave out the command's own name: render takes 1 to 2, FILTER and an
    // optional INPUT, while preset takes exactly 2, the word save and FILTER. An option whose
    // meaning differs between commands is written out in place instead of shared, as with -o, or
    // with the --depth of sheet, which also offers all.
    return {
        {"list", "krvhost list [--category C] [--served] [--json]",
         "Lists the filters of the manifest beside the modules, with whether this build serves them\n"
         "and the out flags of those it serves.",
         0, 0,
         {{"--category", "C", false, "only the filters of category C"},
          {"--served", nullptr, false, "only the filters this build serves"}, kJson, kQuiet, kModules, kHelp},
         "krvhost list --served\nkrvhost list --category \"KRV Blur & Sharpen\" --json\n"},
        {"info", "krvhost info FILTER [--set ...] [--key ...] [--preset FILE] [--at T] [--json]",
         "Shows the parameters FILTER declares, in host order: host index, identifier, quoted name with\n"
         "its group (a blank it starts or ends with shows; names match without such blanks), kind,\n"
         "ranges, default, popup items and flags, and the filter's out flags. With --at, each\n"
         "value as the filter is handed it at time T after presets, values, keys and supervision.",
         1, 1,
         {kSet, kKey, kMask, kPreset, {"--at", "T", false, "show the values at time T (2s or 48f)"}, kShot, kFps,
          kDepth, kJson, kQuiet, kModules, kHelp},
         "krvhost info \"Channel Blur\"\nkrvhost info 217 --key \"Red Horizontal@0s=0\" --key \"Red Horizontal@2s=40\" --at 1s\n"},
        {"render",
         "krvhost render FILTER [INPUT] -o OUTPUT [--set NAME=VALUE]... [--key NAME@T=VALUE]... [--time T | --frames A-B]\n"
         "               [--shot A-B] [--fps F] [--layer NAME=FILE]... [--depth 8|16|float] [--out-type TYPE]\n"
         "               [--size WxH] [--pixel-aspect R] [--threads N] [--load-state FILE] [--save-state FILE]\n"
         "               [--quiet] [--json] [--strict] [--whole-result]",
         "Renders FILTER onto INPUT (an image, or a sequence named with %04d or a run of #), or onto the\n"
         "built-in test picture, and writes OUTPUT (with a frame placeholder for several frames).\n"
         "Values: sliders and angles as shown, popups by item text or 1-based number, colours r,g,b[,a]\n"
         "in 0-255 or floats with a decimal point, points x,y in layer pixels, checkboxes on/off.\n"
         "Times: 2s is seconds after the shot's first frame, 48f the frame numbered 48.",
         1, 2,
         {{"-o", "OUTPUT", false, "the output file or pattern"}, kSet, kKey, kMask, kPreset,
          {"--time", "T", false, "render the one frame at time T"},
          {"--frames", "A-B", false, "render frames A to B of the shot"}, kShot, kFps,
          {"--layer", "NAME=FILE", true, "an image (or @reveal, the second built-in picture) for a layer parameter"},
          kDepth,
          {"--out-type", "uint8|uint16|half|float", false, "the output's sample type"}, kSize,
          {"--pixel-aspect", "R", false, "the layer's pixel aspect ratio"}, kThreads,
          {"--load-state", "FILE", false, "start from sequence data saved by --save-state"},
          {"--save-state", "FILE", false, "save the sequence data after the last frame"}, kQuiet, kJson,
          {"--strict", nullptr, false, "fail on any problem the host notices"}, kWholeResult, kModules, kHelp},
         "krvhost render \"Channel Blur\" in.png -o out.png --set \"Red Horizontal=20\" --set \"Blur Type=Gaussian\"\n"
         "krvhost render 217 shot.%04d.exr -o out.%04d.exr --frames 101-150 --shot 101-200\n"
         "krvhost render Zidarara -o tiles.exr --set \"Lock Expand=on\" --set \"Expand Right=50\" --whole-result\n"},
        {"sheet",
         "krvhost sheet FILTER [INPUT] -o SHEET.png [--vary NAME=V1,V2,...] [--cells FILE] [--set NAME=VALUE]...\n"
         "              [--key NAME@T=VALUE]... [--layer NAME=FILE]...\n"
         "              [--depth 8|16|float|all] [--cell-size WxH] [--time T] [--whole-result]",
         "Renders a labelled contact sheet: one row per depth, one cell per setting, each cell rendered at\n"
         "full size and scaled down, alpha over a checkerboard. A cells file has one cell per line,\n"
         "\"label | Name=value; Name@T=value\" (the --set and --key grammars); lines starting with # are comments.\n"
         "Lines of their own give options for every cell: --whole-result, --time T, --shot A-B and\n"
         "--layer NAME=FILE (one line a layer parameter). A FILE of --layer may be @reveal, the built-in\n"
         "picture turned by 180 degrees and inverted, at the input's size.",
         1, 2,
         {{"-o", "SHEET.png", false, "the sheet to write"},
          {"--vary", "NAME=V1,V2,...", false, "one cell per value of one parameter"},
          {"--cells", "FILE", false, "the cells, one per line"}, kSet, kKey, kMask,
          {"--depth", "8|16|float|all", false, "the rows: one depth, or all three"},
          {"--cell-size", "WxH", false, "the size of a cell (default 320x180)"},
          {"--time", "T", false, "render the cells at time T"},
          {"--layer", "NAME=FILE", true, "an image (or @reveal) for a layer parameter"}, kSize, kShot, kFps,
          kWholeResult, kQuiet, kJson,
          kModules, kHelp},
         "krvhost sheet \"Channel Blur\" -o blur.png --vary \"Red Horizontal=0,10,40\" --depth all\n"},
        {"preset", "krvhost preset save FILTER [--set NAME=VALUE]... [--key NAME@T=VALUE]... -o FILE.kvs|.kva|.kvp",
         "Saves a preset of FILTER with the values and key frames given, through the filter's own Save\n"
         "button: an animated preset for .kva (it needs at least one --key), a static one otherwise; the\n"
         "filter writes the format the extension names.",
         2, 2,
         {{"-o", "FILE", false, "the preset file to write (.kvs, .kva or .kvp)"}, kSet, kKey, kShot, kFps, kDepth,
          kQuiet, kJson, kModules, kHelp},
         "krvhost preset save \"Channel Blur\" --set \"Red Horizontal=20\" -o soft.kvs\n"},
        {"demo", "krvhost demo [-o DIR] [--size WxH] [--no-sheets]",
         "Renders every filter this build serves at its defaults on the built-in picture (1920x1080) in\n"
         "the float module into DIR/<display name>.png, with its contact sheet in the three depths into\n"
         "DIR/<display name>_sheet.png where it has one, and prints the folder and the files. The option\n"
         "lines of a filter's sheet file (such as --layer) apply to its default render too.",
         0, 0,
         {{"-o", "DIR", false, "the folder to write (default: demo)"},
          kSize, {"--no-sheets", nullptr, false, "write the renders only, without the contact sheets"}, kQuiet, kJson,
          kModules, kHelp},
         "krvhost demo -o build/demo\n"},
    };
}

} // namespace

// Built on the first call and kept until the program ends, so references and pointers into the
// table, such as those FindCommand returns, stay good. Later calls return the same table.
const std::vector<CommandSpec>& CommandTable()
{
    static const std::vector<CommandSpec> table = BuildTable();
    return table;
}

// The name must match exactly, with no abbreviations. help is not in the table, so asking for it
// gives nullptr, as an unknown name does.
const CommandSpec* FindCommand(const std::string& name)
{
    for (const CommandSpec& command : CommandTable()) {
        if (name == command.mName) {
            return &command;
        }
    }
    return nullptr;
}

// Gives "list, info, render, sheet, preset, demo, help"; the last is appended by hand because it
// has no table entry.
std::string CommandNames()
{
    std::string names;
    for (const CommandSpec& command : CommandTable()) {
        names += (names.empty() ? "" : ", ") + std::string(command.mName);
    }
    return names + ", help";
}

// Returns the last value given, or fallback when the option is absent. Calling back() needs a
// non-empty list, which holds because ParseArgs stores a value for each entry it creates. A flag
// is stored with an empty value, so Get cannot tell it from an absent one when the fallback is
// empty too.
std::string ParsedArgs::Get(const std::string& name, const std::string& fallback) const
{
    const auto found = mValues.find(name);
    return found == mValues.end() ? fallback : found->second.back();
}

// Gives the values in the order they stood on the command line, and an empty list when the option
// is absent.
std::vector<std::string> ParsedArgs::All(const std::string& name) const
{
    const auto found = mValues.find(name);
    return found == mValues.end() ? std::vector<std::string>{} : found->second;
}

// Walks the arguments once, left to right, and lets options and positionals mix freely. Each
// option is looked up in the command's own list, so one that belongs to another command is unknown
// here. The first problem throws a usage Failure that names the help page to read; the positional
// count is judged last, so a bad option is reported before a missing FILTER.
ParsedArgs ParseArgs(const CommandSpec& command, const std::vector<std::string>& args)
{
    ParsedArgs parsed;
    const std::string see = "; see krvhost " + std::string(command.mName) + " --help";
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // A lone "-" and an empty argument count as positionals. Anything longer that starts with
        // a dash is taken for an option, so a positional such as "-5" is refused as unknown.
        if (arg.size() < 2 || arg[0] != '-') {
            parsed.mPositional.push_back(arg);
            continue;
        }
        std::string value;
        bool inlineValue = false;
        const std::size_t equals = arg.find('=');
        // Only long options may carry their value inline, and the split is at the first equals
        // sign: "--set=Red Horizontal=20" gives --set with the value "Red Horizontal=20". "-o=x"
        // is not split and so matches no option.
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg.resize(equals);
            inlineValue = true;
        }
        const auto optionSpec = std::find_if(command.mOptions.begin(), command.mOptions.end(),
                                       [&arg](const OptionSpec& o) { return arg == o.mName; });
        if (optionSpec == command.mOptions.end()) {
            std::string choices;
            // The message lists what this command accepts, taken from its table entry, so it needs
            // no upkeep of its own.
            for (const OptionSpec& o : command.mOptions) {
                choices += ' ';
                choices += o.mName;
            }
            throw Failure{kExitUsage, "unknown option " + arg + " for " + command.mName + " (options:" + choices + ")" + see};
        }
        if (optionSpec->mValue == nullptr) {
            // "--json=" is refused too, as it is the equals sign that counts and not whether text
            // follows it.
            if (inlineValue) {
                throw Failure{kExitUsage, arg + " takes no value" + see};
            }
        } else if (!inlineValue) {
            if (i + 1 >= args.size()) {
                throw Failure{kExitUsage, arg + " needs a value " + optionSpec->mValue + see};
            }
            // The next argument is taken as it stands, even when it begins with a dash, and the
            // increment keeps the loop from reading it again as an option. In "--time --json",
            // --json becomes the time.
            value = args[++i];
        }
        std::vector<std::string>& values = parsed.mValues[arg];
        // The list is empty only on the first use. Flags push their empty value as well, so a
        // second --quiet is caught here just like a second --fps.
        if (!values.empty() && !optionSpec->mRepeats) {
            throw Failure{kExitUsage, arg + " given twice" + see};
        }
        values.push_back(value);
    }
    // The sizes are cast to int so that they compare with the table's signed limits without a
    // mixed-sign comparison.
    if (int(parsed.mPositional.size()) < command.mMinPositional ||
        int(parsed.mPositional.size()) > command.mMaxPositional) {
        throw Failure{kExitUsage, "usage: " + std::string(command.mSynopsis) + see};
    }
    return parsed;
}

// Builds the manual page of one command from its table entry, sections in a fixed order. The
// examples go in as they stand and end the page, so they have to bring their own last newline.
std::string HelpText(const CommandSpec& command)
{
    std::string text = "NAME\n    krvhost " + std::string(command.mName) + "\n\nSYNOPSIS\n    " +
                       command.mSynopsis + "\n\nDESCRIPTION\n";
    std::string description = command.mDescription;
    std::size_t start = 0;
    // Indents the description line by line: "a\nb" becomes two lines with four blanks before each.
    // A description that ends in a newline adds no empty line, because the loop stops once start
    // reaches the size.
    while (start < description.size()) {
        const std::size_t newline = description.find('\n', start);
        text += "    " + description.substr(start, newline == std::string::npos ? newline : newline - start) + "\n";
        start = newline == std::string::npos ? description.size() : newline + 1;
    }
    text += "\nOPTIONS\n";
    for (const OptionSpec& option : command.mOptions) {
        std::string head = "    ";
        head += option.mName;
        // A flag has no placeholder, and appending a null pointer to a string is undefined, so the
        // test must stay.
        if (option.mValue) {
            head += ' ';
            head += option.mValue;
        }
        text += head + "\n        " + option.mHelp + (option.mRepeats ? " (repeatable)" : "") + "\n";
    }
    text += "\nEXIT STATUS\n" + std::string(kExitStatus) + "\nENVIRONMENT\n" + kEnvironment + "\nEXAMPLES\n" +
            command.mExamples;
    return text;
}

// Written by hand because help has no CommandSpec that HelpText could print.
std::string HelpCommandText()
{
    return "NAME\n    krvhost help\n\nSYNOPSIS\n    krvhost help [COMMAND]\n\nDESCRIPTION\n"
           "    Prints the manual page of COMMAND (" + CommandNames() + ", or help), the page\n"
           "    krvhost COMMAND --help prints; without COMMAND, the page of krvhost itself.\n\n"
           "EXIT STATUS\n0 the page was printed; 2 usage (an unknown command).\n\n"
           "EXAMPLES\n    krvhost help render\n    krvhost help\n";
}

// The page of the program itself: one line for each command in table order, then the exit status
// and environment texts the command pages also show. --help and --version are spelled out here,
// since they belong to no table entry at this level.
std::string MainHelpText()
{
    std::string text =
        "NAME\n    krvhost - the KRV7 effects on image files, from the command line\n\n"
        "SYNOPSIS\n    krvhost COMMAND [ARGS...]\n    krvhost help COMMAND\n    krvhost --version\n\n"
        "DESCRIPTION\n    Commands:\n";
    for (const CommandSpec& command : CommandTable()) {
        // Keeps only the first line of a synopsis, as those of render and sheet run over several.
        // Where there is no newline, find returns npos and substr takes the whole text.
        text += "    " + std::string(command.mSynopsis).substr(0, std::string(command.mSynopsis).find('\n')) + "\n";
    }
    text += "\nOPTIONS\n    --help\n        show this page\n    --version\n        print the version\n";
    text += "\nEXIT STATUS\n" + std::string(kExitStatus) + "\nENVIRONMENT\n" + kEnvironment +
            "\nEXAMPLES\n    krvhost list --served\n    krvhost help render\n";
    return text;
}

} // namespace krvhost
