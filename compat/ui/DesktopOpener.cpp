/*
 * Checks an address, then starts the desktop's opener on it as a child process. StartDesktopOpener
 * does the check itself but not the permission test, which its caller makes through
 * DesktopOpenerAllowed.
 */
#include "compat/ui/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace ui {
namespace {

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool HasControlCharacters(const std::string& text) {
  // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and count as control
  // characters.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

int WaitForChild(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    // A signal can interrupt the wait, which is then repeated.
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool IsOpenableAddress(const std::string& address) {
  if (address.empty() || HasControlCharacters(address)) return false;
  return StartsWith(address, "http://") || StartsWith(address, "https://") || StartsWith(address, "mailto:") ||
         StartsWith(address, "file:///") || address[0] == '/';
}

bool DesktopOpenerAllowed() {
  const char* allowed = std::getenv("KRV_ALLOW_XDG_OPEN");
  return allowed != nullptr && std::strcmp(allowed, "1") == 0;
}

int StartDesktopOpener(const std::string& address) {
  if (!IsOpenableAddress(address)) return EINVAL;
  const int result = SpawnProgram({"xdg-open", address}, false);
  // SpawnProgram gives errors as negative numbers: -ENOENT becomes ENOENT here.
  return result < 0 ? -result : 0;
}

int SpawnProgram(const std::vector<std::string>& argv, bool wait) {
  if (argv.empty()) return -EINVAL;
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  // The pointers borrow the strings of argv, which outlive the spawn call.
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t child = 0;
  const int error = posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ);
  if (error != 0) return -error;
  if (wait) return WaitForChild(child);
  // Without a wait the finished child would stay a zombie. The thread holds its own copy of the
  // process id.
  std::thread([child] { WaitForChild(child); }).detach();
  return 0;
}

}  // namespace ui
