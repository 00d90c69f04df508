// INSTALL.EXE's options:
//
//   --answers FILE  installs without a terminal and without pauses, from the
//                   current directory as always, answering every question
//                   from FILE (answer_file.h, scripted_answers.h)
//   --record FILE   runs the installation on the terminal as usual and writes
//                   the answers given into FILE (recording_answers.h)
//
// Each also takes its FILE joined to it, "--answers=FILE". FILE is a path on
// the host, a regular file of at most 1 MiB (for --record,
// or a name in a folder that exists). Exit codes: 0 done; 1 refused or failed
// (the installation stopped at a question, a copy or the store failed, the
// recording could not be written; the reason on the error stream); 2 a bad
// argument or input: FILE is no such file, or holds an unknown name, a
// malformed line or a value out of range, checked before anything is done; a
// DOS error code when a copy fails as the program without options reports it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "program/program_host.h"

namespace install {

// nullopt when args begin with neither option.
std::optional<int> RunInstallOptions(const std::vector<std::string>& args,
                                     program::ProgramHost& host);

}  // namespace install
