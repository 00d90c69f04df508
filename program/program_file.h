// The file of the running program, for a program that reads itself. Each host
// implements it in platform/ (program_file.cc).
#pragma once

#include <string>

namespace program {

// The host path of the running program's file; argv0 where the host cannot
// tell.
std::string ProgramFilePath(const char* argv0);

}  // namespace program
