#include "program/program_file.h"

#include <unistd.h>

namespace program {

// The running file itself, even when a file of its name has since replaced it.
std::string ProgramFilePath(const char* argv0) {
  if (access("/proc/self/exe", R_OK) == 0) return "/proc/self/exe";
  return argv0 != nullptr ? argv0 : "";
}

}  // namespace program
