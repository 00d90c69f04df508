// ZOVCFIG.EXE as its host runs it: the name, the usage line, the help and the
// options for scripts (config_options.h). The program itself is
// RunConfigUtility (config_utility.h).
#pragma once

#include "screen/program_host.h"

namespace config {

screen::ProgramInfo ConfigProgramInfo();

}  // namespace config
