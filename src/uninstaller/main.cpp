// krv-uninstall: removes an install of the suite, by the manifest the install wrote.
#include "uninstaller/ProgramSetup.h"
#include "uninstaller/Uninstaller.h"

int main(int argc, char** argv) {
  const uninstaller::ProgramSetup setup = uninstaller::PrepareProgram();
  return uninstaller::RunUninstaller(argc, argv, setup);
}
