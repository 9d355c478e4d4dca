// The uninstaller's run: options, the listing, the question, the removal and the exit status.
//
//   krv-uninstall [--yes | --dry-run] [--manifest FILE]
//
// Exit status: 0 everything listed removed or already gone; 1 some entries could not be
// removed (each named on standard error); 2 usage, refusal or a "no" to the question; 3 a
// missing, damaged or foreign manifest (nothing removed).
#pragma once

#include "uninstaller/ProgramSetup.h"

namespace uninstaller {

inline constexpr int kExitRemoved = 0;
inline constexpr int kExitSomeLeft = 1;
inline constexpr int kExitRefused = 2;
inline constexpr int kExitBadManifest = 3;

int RunUninstaller(int argc, char** argv, const ProgramSetup& setup);

}  // namespace uninstaller
