// INSTALL.EXE: the installer on the host's terminal, and its options for
// unattended installations.
#include "install/install_program_info.h"
#include "install/installer.h"
#include "program/program_main.h"

int main(int argc, char** argv) {
  return program::ProgramMain(argc, argv, install::InstallProgramInfo(), install::RunInstaller);
}
