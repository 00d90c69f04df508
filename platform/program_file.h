// The file of the running program, for a program that reads itself.
#pragma once

#include <string>

namespace platform {

// The host path of the running program's file; argv0 where the host cannot
// tell.
std::string ProgramFilePath(const char* argv0);

}  // namespace platform
