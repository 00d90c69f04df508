// The end of a program. DOS's terminate service never returns; here it unwinds
// to the program's entry routine, which turns it into the exit code. Only that
// routine catches it, so tests observe every end without leaving the process.
#pragma once

#include <string>
#include <utility>

namespace dos {

struct ProgramEnd {
  int code = 0;
  // Text for the user once the screen is given back (the fatal I/O report);
  // empty for every ordinary end.
  std::string report;
  // Ended by Ctrl-Break (dos/ctrl_break.h), which the user is shown again once
  // the screen is given back.
  bool ctrlBreak = false;
};

[[noreturn]] inline void EndProgram(int code, std::string report = {}) {
  throw ProgramEnd{code, std::move(report)};
}

}  // namespace dos
