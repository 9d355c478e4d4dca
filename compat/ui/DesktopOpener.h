// Hands web addresses and documents to the desktop's opener (xdg-open). Programs are started
// with posix_spawnp and an argument vector: no shell ever sees the address.
#pragma once

#include <string>
#include <vector>

namespace ui {

// Addresses the opener may be given: http, https and mailto addresses, and file addresses
// or absolute paths of local documents; never anything that could read as an option (a
// leading "-") or that holds control characters.
bool IsOpenableAddress(const std::string& address);

// Whether this process may start the desktop's opener (KRV_ALLOW_XDG_OPEN=1).
bool DesktopOpenerAllowed();

// Starts `xdg-open address` without waiting for it; 0 when started, else an errno value
// (EINVAL for an address IsOpenableAddress refuses).
int StartDesktopOpener(const std::string& address);

// Starts a program found on PATH with exactly these arguments (argv[0] first). Waits for it
// and returns its exit status when wait is set (-1 when it did not exit normally), or 0 at
// once otherwise, a separate thread reaping it. A program that cannot be started gives the
// errno value as a negative number.
int SpawnProgram(const std::vector<std::string>& argv, bool wait);

}  // namespace ui
