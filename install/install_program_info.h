// INSTALL.EXE as its host runs it: the name, the usage line, the help and the
// options for unattended installations (install_options.h). The program
// itself is RunInstaller (installer.h).
#pragma once

#include "program/program_host.h"

namespace install {

program::ProgramInfo InstallProgramInfo();

}  // namespace install
