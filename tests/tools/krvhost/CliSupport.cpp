/*
 * Runs the krvhost program in a child process and collects what it leaves behind. A start builds
 * the arguments and a filtered environment, sends the output streams to two files in the temporary
 * folder and returns a pid; a wait reaps that pid and reads the files back. The fixed file names
 * tie the two halves together, so one folder serves one run at a time, and a second start
 * overwrites the first run's output.
 */
#include "CliSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace krvhost_test {

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    std::string pattern = (fs::temp_directory_path() / "krvhost-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable string and holds the
    // real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    mPath = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(mPath, ec);
}

int StartKrvhost(const TempFolder& folder, const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    std::vector<std::string> strings{KRVHOST_BINARY};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into strings, so that vector must be complete before this loop: a later
    // push_back could move the texts.
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // Inherited XDG_ and KRV_MODULE_DIR entries would let the machine's own setup change
        // results; a test can still pass its own through env.
        if (entry.rfind("XDG_", 0) != 0 && entry.rfind("KRV_MODULE_DIR=", 0) != 0) environment.push_back(entry);
    }
    environment.push_back("XDG_DATA_HOME=" + folder / "data");
    environment.push_back("XDG_CONFIG_HOME=" + folder / "config");
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& s : environment) envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (folder / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        throw std::runtime_error("cannot start krvhost");
    }
    return pid;
}

RunResult WaitKrvhost(const TempFolder& folder, int pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult result;
    // A killed process reports as a shell would: SIGKILL, 9, gives 137.
    result.mExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.mOut = ReadFile(folder / "stdout.txt");
    result.mErr = ReadFile(folder / "stderr.txt");
    return result;
}

RunResult WaitKrvhostFor(const TempFolder& folder, int pid, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const auto ended = [pid] {
        siginfo_t info{};
        // WNOWAIT leaves the ended child for WaitKrvhost to reap. With WNOHANG a child that is
        // still running also returns 0, so the zeroed si_pid tells the two apart.
        return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
    };
    while (!ended() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asked once more, so a process that ended during the last sleep is not reported late.
    const bool late = !ended();
    if (late) {
        kill(pid, SIGKILL);
    }
    RunResult result = WaitKrvhost(folder, pid);
    if (late) {
        result.mExit = -1;
    }
    return result;
}

RunResult RunKrvhost(const TempFolder& folder, const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    return WaitKrvhost(folder, StartKrvhost(folder, args, env));
}

std::string MakeTestModuleFolder(const TempFolder& folder)
{
    const std::string modules = folder / "modules";
    fs::create_directories(modules);
    for (const char* name : {"KRV7_AE_Float_64.so", "KRV7_AE_8Bit_64.so", "KRV7_AE_16Bit_64.so"}) {
        fs::create_symlink(KRVHOST_FAKE_MODULE, modules + "/" + name);
    }
    WriteFile(modules + "/KRV7_filters.txt",
              "# KRV7 filters 1\n900\tKRV Test\t0\tstandard-table\tKRV Test Gain\n"
              "901\tKRV Test\t0\t-\tKRV Test Missing\n");
    return modules;
}

std::string ReadFile(const std::string& path)
{
    // A file that does not exist reads as an empty string, which lets a caller poll for output.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> LeftoverTemporaries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(".krvhost-", 0) == 0) {
            names.push_back(entry.path().string());
        }
    }
    return names;
}

} // namespace krvhost_test
