// Starting the built krvhost on a temporary folder, as a user or a farm does, and a module
// folder holding the test module in the place of the suite's three.
#pragma once

#include <string>
#include <vector>

namespace krvhost_test {

struct RunResult {
    int mExit = -1;
    std::string mOut;
    std::string mErr;
};

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Runs krvhost with args in folder (XDG_DATA_HOME and XDG_CONFIG_HOME pointed inside it) and
// the extra NAME=VALUE environment entries; waits for it.
RunResult RunKrvhost(const TempFolder& folder, const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {});
// Starts krvhost without waiting; the pid, with stdout and stderr going to files in folder.
int StartKrvhost(const TempFolder& folder, const std::vector<std::string>& args,
                 const std::vector<std::string>& env = {});
RunResult WaitKrvhost(const TempFolder& folder, int pid);
// As WaitKrvhost, but kills krvhost (exit -1) when it has not ended within seconds.
RunResult WaitKrvhostFor(const TempFolder& folder, int pid, double seconds);

// folder/modules: the test module under the three module names and a manifest with the row
// 900 "KRV Test Gain"; returns the folder.
std::string MakeTestModuleFolder(const TempFolder& folder);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
// Names in folder starting with ".krvhost-".
std::vector<std::string> LeftoverTemporaries(const std::string& folder);

} // namespace krvhost_test
