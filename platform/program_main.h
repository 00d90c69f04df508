// The host side of each program's main: the command line (--help, --version,
// nothing else), the drives from the environment, the real terminal, and the
// exit code. The program itself is a routine over a Screen and a Dos that
// returns how it ended, so tests run the same routine on the headless console.
#pragma once

#include <functional>
#include <string>

#include "dos/dos.h"
#include "dos/program_end.h"
#include "screen/screen.h"

namespace platform {

struct ProgramInfo {
  std::string fileName;  // as the user runs it: "ZOVCFIG.EXE"
  std::string help;      // the lines --help prints after the usage line
};

using ProgramRoutine = std::function<dos::ProgramEnd(screen::Screen&, dos::Dos&)>;

// Runs routine on the terminal and returns the process's exit code: the
// program's own, 2 for a bad argument, 1 when there is no terminal to run on.
int ProgramMain(int argc, char** argv, const ProgramInfo& info, const ProgramRoutine& routine);

}  // namespace platform
