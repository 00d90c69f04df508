// ZOVCFIG.EXE as its host runs it: the name, the usage line, the help and the
// options for scripts (config_options.h). The program itself is
// RunConfigUtility (config_utility.h).
#pragma once

#include "program/program_host.h"

namespace config {

program::ProgramInfo ConfigProgramInfo();

}  // namespace config
