// Helpers of the uninstaller's tests: running a program with standard input from /dev/null,
// and building scratch installs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace uninstalltest {

struct Ran {
  int mStatus = -1;  // exit status, or -1 when it did not exit normally
  std::string mOut;
  std::string mErr;
};

// Runs `program` with `args`; standard input is /dev/null, so never a terminal.
Ran RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::filesystem::path& scratch);

Ran RunUninstaller(const std::vector<std::string>& args, const std::filesystem::path& scratch);

// Runs the uninstaller with a pseudo-terminal as standard input, typing `answer` into it.
Ran RunUninstallerOnTerminal(const std::vector<std::string>& args, const std::string& answer,
                             const std::filesystem::path& scratch);

void WriteText(const std::filesystem::path& path, const std::string& text);
std::string ReadText(const std::filesystem::path& path);

// Every file, link and folder below `root`, relative to it, sorted.
std::vector<std::string> Walk(const std::filesystem::path& root);

// A small install in `prefix`: bin/tool, lib/krv7/{libA.so,data/b.txt} and the manifest
// listing them with the folders bin, lib, lib/krv7 and lib/krv7/data.
void MakeScratchInstall(const std::filesystem::path& prefix);
std::string ScratchManifest(const std::filesystem::path& prefix);

}  // namespace uninstalltest
