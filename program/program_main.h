// Each program's main: the command line, the drives from the environment, the
// real terminal, and the exit code, all through the host of the build's target
// (host_platform.h). The program itself is a routine over a Screen and a Dos
// that returns how it ended, so tests run the same routine on the headless
// console; its name, help and own options come from its library as a
// ProgramInfo (program_host.h).
#pragma once

#include "program/program_host.h"

namespace program {

// Runs the program's options, or else routine on the terminal, and returns the
// process's exit code: the program's own, 2 for a bad argument, 1 when there is
// no terminal to run on.
int ProgramMain(int argc, char** argv, const ProgramInfo& info, const ProgramRoutine& routine);

}  // namespace program
