/*
 * Carries one uninstall from the command line to an exit status. RunUninstaller parses the options
 * and hands them to Run, which opens the install, makes a dry run to list what is there, and
 * removes only after --yes or a typed confirmation. The removal is a second, independent pass of
 * RunRemoval, so its report can differ from the listing. Listings and summaries go to standard
 * output, errors and failed entries to standard error.
 */
#include "uninstaller/Uninstaller.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "uninstaller/InstallLocation.h"
#include "uninstaller/RemovalPlan.h"

namespace uninstaller {

namespace {

constexpr const char* kUsage =
    "usage: krv-uninstall [--yes | --dry-run] [--manifest FILE]\n"
    "Removes the files and folders the suite's install listed in its manifest\n"
    "(../lib/krv7/install-manifest.txt from this program, or FILE).\n"
    "  --yes       remove without asking\n"
    "  --dry-run   list what would be removed and remove nothing\n";

struct Options {
  bool mYes = false;
  bool mDryRun = false;
  bool mHelp = false;
  // Empty means the default manifest path.
  std::string mManifest;
};

// Stops at the first argument it does not know, so a bad argument is an error even after --help. A
// final --manifest with nothing after it falls through to the last branch, which words the error
// for it.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--yes" || arg == "-y") {
      options.mYes = true;
    } else if (arg == "--dry-run" || arg == "-n") {
      options.mDryRun = true;
    } else if (arg == "--help" || arg == "-h") {
      options.mHelp = true;
    } else if (arg == "--manifest" && i + 1 < argc) {
      options.mManifest = argv[++i];
    } else if (arg.rfind("--manifest=", 0) == 0) {
      // Skips the 11 characters of "--manifest=", so "--manifest=/tmp/m" gives "/tmp/m".
      options.mManifest = arg.substr(11);
    } else {
      error = arg == "--manifest" ? "--manifest needs a file" : "unknown argument " + arg;
      return false;
    }
  }
  // Tested after the loop, so the order of the two options does not matter.
  if (options.mYes && options.mDryRun) {
    error = "--yes and --dry-run exclude each other";
    return false;
  }
  return true;
}

// The user's folder for `variable` as the suite finds it, for the closing note only.
std::string UserFolder(const char* variable, const char* underHome) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return std::string(value) + "/Tavrin/";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/" + underHome + "/Tavrin/";
  return std::string("$") + variable + "/Tavrin/";
}

void SayWhatStays() {
  std::cout << "Your presets and preferences stay where they are: "
            << UserFolder("XDG_DATA_HOME", ".local/share") << " and "
            << UserFolder("XDG_CONFIG_HOME", ".config") << "; remove them yourself if you no longer want them.\n";
}

// The switch has no default, so a compiler can warn when a new Outcome lacks a label. Folders in a
// plan get a word of their own because their removal still depends on being empty by then.
const char* Label(const EntryOutcome& e) {
  switch (e.mOutcome) {
    case Outcome::kRemoved: return "removed";
    case Outcome::kWouldRemove: return e.mIsDirectory ? "folder" : "remove";
    case Outcome::kAlreadyGone: return "gone";
    case Outcome::kKeptNotEmpty: return "kept";
    case Outcome::kKept: return "kept";
    case Outcome::kFailed: return "left";
  }
  return "";
}

void List(const RemovalReport& plan) {
  for (const EntryOutcome& e : plan.mOutcomes) {
    std::cout << "  " << Label(e) << "\t" << e.mEntry << (e.mIsDirectory ? "/" : "");
    if (e.mOutcome == Outcome::kWouldRemove && e.mIsDirectory) std::cout << "\t(when empty)";
    if (!e.mWhy.empty()) std::cout << "\t(" << e.mWhy << ")";
    std::cout << "\n";
  }
}

void NameFailures(const RemovalReport& report, const std::string& prefix) {
  for (const EntryOutcome& e : report.mOutcomes)
    if (e.mOutcome == Outcome::kFailed)
      std::cerr << "krv-uninstall: could not remove " << prefix << "/" << e.mEntry << ": " << e.mWhy << "\n";
}

// End of input or a read error counts as no, and so does anything but the five spellings,
// including an empty line.
bool AskToRemove(size_t files, const std::string& prefix) {
  std::cout << "Remove " << files << " files from " << prefix << "? [y/N] " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) return false;
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

int Run(const Options& options, const ProgramSetup& setup) {
  const std::string manifestPath = options.mManifest.empty() ? DefaultManifestPath() : options.mManifest;
  if (manifestPath.empty()) {
    std::cerr << "krv-uninstall: cannot find its own program file; give --manifest FILE\n";
    return kExitBadManifest;
  }
  InstallLocation install;
  std::string error;
  if (!OpenInstall(manifestPath, install, error)) {
    std::cerr << "krv-uninstall: " << error << "\nNothing was removed.\n";
    return kExitBadManifest;
  }
  const std::string& prefix = install.mPrefixPath;
  // Resolves the real paths without removing anything, so the listing shows what is on disk now
  // and not merely what the manifest says.
  const RemovalReport plan = RunRemoval(install.mPrefixFd, install.mManifest, install.mSelfEntry, RemovalMode::kDryRun);
  // Folders are left out of this number, since the plan cannot tell whether they will be empty.
  const size_t files = plan.Count(Outcome::kWouldRemove, false);
  std::cout << "krv-uninstall: the install in " << prefix << " (manifest " << install.mManifestPath
            << ") lists " << install.mManifest.mEntries.size() << " entries:\n";
  List(plan);

  // From here each branch only sets status and falls through to CloseInstall; an early return
  // added below would skip it. The prefix refers into install, so it is used only before that
  // call.
  int status = kExitRemoved;
  if (options.mDryRun) {
    std::cout << "Dry run: " << files << " files would be removed from " << prefix << "; nothing was removed.\n";
    NameFailures(plan, prefix);
    status = plan.mFailures == 0 ? kExitRemoved : kExitSomeLeft;
  } else if (!options.mYes && !setup.mInteractive) {
    std::cerr << "krv-uninstall: not asking without a terminal; give --yes to remove or --dry-run to list. "
                 "Nothing was removed.\n";
    status = kExitRefused;
  } else if (!options.mYes && !AskToRemove(files, prefix)) {
    std::cout << "Nothing was removed.\n";
    status = kExitRefused;
  } else {
    // Every path is resolved afresh, because the disk may have changed while the question waited.
    // A file that vanished meanwhile is recorded as already gone and is not in the removed count.
    const RemovalReport done = RunRemoval(install.mPrefixFd, install.mManifest, install.mSelfEntry, RemovalMode::kRemove);
    for (const EntryOutcome& e : done.mOutcomes)
      if (e.mOutcome == Outcome::kKeptNotEmpty || e.mOutcome == Outcome::kKept)
        std::cout << "  kept\t" << e.mEntry << (e.mIsDirectory ? "/\t(not empty: it holds what the install did not put there)" : "\t(" + e.mWhy + ")") << "\n";
    std::cout << "Removed " << done.Count(Outcome::kRemoved, false) << " files and "
              << done.Count(Outcome::kRemoved, true) << " folders from " << prefix << ".\n";
    NameFailures(done, prefix);
    // Only kFailed entries count here: a folder kept because it is not empty still gives
    // kExitRemoved.
    status = done.mFailures == 0 ? kExitRemoved : kExitSomeLeft;
  }
  CloseInstall(install);
  SayWhatStays();
  return status;
}

}  // namespace

int RunUninstaller(int argc, char** argv, const ProgramSetup& setup) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::cerr << "krv-uninstall: " << error << "\n" << kUsage;
    return kExitRefused;
  }
  if (options.mHelp) {
    std::cout << kUsage;
    return kExitRemoved;
  }
  return Run(options, setup);
}

}  // namespace uninstaller
