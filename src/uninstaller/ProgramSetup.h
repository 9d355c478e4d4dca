// The uninstaller's start-up: what the program needs before it runs.
#pragma once

namespace uninstaller {

struct ProgramSetup {
  bool mInteractive = false;  // standard input is a terminal, so it may ask
};

// Numbers in the "C" locale, standard output line-buffered and standard error unbuffered,
// and whether standard input is a terminal.
ProgramSetup PrepareProgram();

}  // namespace uninstaller
