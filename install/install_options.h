// INSTALL.EXE's options:
//
//   --answers FILE  installs without a terminal and without pauses, from the
//                   current directory as always, answering every question
//                   from FILE (answer_file.h, scripted_answers.h)
//   --record FILE   runs the installation on the terminal as usual and writes
//                   the answers given into FILE (recording_answers.h)
//
// FILE is a path on the host. Exit codes of --answers: 0 installed; 1 the
// installation stopped (the reason on the error stream); 2 FILE cannot be
// read, or holds an unknown name or a malformed line (nothing is done); a
// DOS error code when a copy fails as the program without options reports
// it. --record ends as the installation does, or with 1 when FILE cannot be
// written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "screen/program_host.h"

namespace install {

// nullopt when args begin with neither option.
std::optional<int> RunInstallOptions(const std::vector<std::string>& args,
                                     screen::ProgramHost& host);

}  // namespace install
