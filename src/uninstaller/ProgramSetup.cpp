/*
 * Sets the process-wide locale and stream buffering; it must run before any output, since setvbuf
 * is valid only before a stream's first use.
 */
#include "uninstaller/ProgramSetup.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <locale>

namespace uninstaller {

ProgramSetup PrepareProgram() {
  std::setlocale(LC_NUMERIC, "C");
  std::locale::global(std::locale::classic());
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  ProgramSetup setup;
  setup.mInteractive = ::isatty(STDIN_FILENO) == 1;
  return setup;
}

}  // namespace uninstaller
