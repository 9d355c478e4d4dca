/*
 * Builds small installs on disk, runs programs on them and lists what is left. Both ways of
 * running end in Spawn, which waits for the child and returns its exit status and outputs; they
 * differ only in the path opened as standard input, /dev/null or a pseudo-terminal. Tests call
 * Walk before and after a run to see what changed.
 */
#include "uninstaller/UninstallTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Handed to the child, so a variable a test sets with setenv reaches the program.
extern char** environ;

namespace uninstalltest {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened reads as empty text. Spawn depends on this when the program never
// started and left no output files.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

namespace {

// Runs `program` with standard input opened from `input`, its output caught in `scratch`.
Ran Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& input,
          const fs::path& scratch) {
  // The names are fixed, so two runs at the same time must not share a scratch folder. Both files
  // are removed at the end and do not show up in a later Walk.
  const fs::path out = scratch / ".run-out", err = scratch / ".run-err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // O_NOCTTY keeps a terminal opened here from becoming the child's controlling terminal.
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDWR | O_NOCTTY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into argvText, which must be complete by now: a later insertion could move
  // the strings.
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  Ran ran;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    // waitpid also returns -1 when a signal interrupts it, so it is called again.
    while (waitpid(pid, &status, 0) < 0) {
    }
    // A child ended by a signal gives -1, the same as one that could not be started.
    ran.mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  ran.mOut = ReadText(out);
  ran.mErr = ReadText(err);
  fs::remove(out);
  fs::remove(err);
  return ran;
}

}  // namespace

Ran RunProgram(const std::string& program, const std::vector<std::string>& args, const fs::path& scratch) {
  return Spawn(program, args, "/dev/null", scratch);
}

Ran RunUninstaller(const std::vector<std::string>& args, const fs::path& scratch) {
  return RunProgram(KRV_UNINSTALL_BINARY, args, scratch);
}

Ran RunUninstallerOnTerminal(const std::vector<std::string>& args, const std::string& answer,
                             const fs::path& scratch) {
  Ran ran;
  // O_CLOEXEC keeps the master side out of the child, which gets only the other side as its input.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return ran;
  // Typed before the program starts: the terminal keeps the line until it is read.
  const std::string line = answer + "\n";
  // The other side can be opened only after grantpt and unlockpt. If a step fails, nothing is run
  // and the status stays -1. The master stays open until Spawn returns, since closing it would
  // hang up the terminal under the program.
  if (grantpt(master) == 0 && unlockpt(master) == 0 &&
      ::write(master, line.data(), line.size()) == static_cast<ssize_t>(line.size()))
    ran = Spawn(KRV_UNINSTALL_BINARY, args, ptsname(master), scratch);
  ::close(master);
  return ran;
}

std::vector<std::string> Walk(const fs::path& root) {
  std::vector<std::string> found;
  // Links to folders are listed but not entered, which is the iterator's default.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    found.push_back(it->path().lexically_relative(root).generic_string());
  std::sort(found.begin(), found.end());
  return found;
}

// Parents stand before their contents and the manifest's own path comes last. The entries must
// match what MakeScratchInstall writes.
std::string ScratchManifest(const fs::path& prefix) {
  return "KRV7 install manifest 1\nprefix " + prefix.string() +
         "\nbin\nbin/tool\nlib\nlib/krv7\nlib/krv7/libA.so\nlib/krv7/data\nlib/krv7/data/b.txt\n"
         "lib/krv7/install-manifest.txt\n";
}

void MakeScratchInstall(const fs::path& prefix) {
  WriteText(prefix / "bin/tool", "tool");
  WriteText(prefix / "lib/krv7/libA.so", "library");
  WriteText(prefix / "lib/krv7/data/b.txt", "data");
  WriteText(prefix / "lib/krv7/install-manifest.txt", ScratchManifest(prefix));
}

}  // namespace uninstalltest
