// The host side of each program's main: the command line, the drives from the
// environment, the real terminal, and the exit code. The program itself is a
// routine over a Screen and a Dos that returns how it ended, so tests run the
// same routine on the headless console; its own options are a routine over a
// ProgramHost (program_host.h), handled in the program's library.
#pragma once

#include <string>

#include "platform/program_host.h"

namespace platform {

struct ProgramInfo {
  std::string fileName;              // as the user runs it: "ZOVCFIG.EXE"
  std::string usage;                 // the options after the name on the usage line
  std::string help;                  // the lines --help prints after the usage line
  OptionsRoutine options = nullptr;  // the program's own options, if any
};

// Runs the program's options, or else routine on the terminal, and returns the
// process's exit code: the program's own, 2 for a bad argument, 1 when there is
// no terminal to run on.
int ProgramMain(int argc, char** argv, const ProgramInfo& info, const ProgramRoutine& routine);

}  // namespace platform
