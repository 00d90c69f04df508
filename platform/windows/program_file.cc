#include "program/program_file.h"

#include <windows.h>

#include <vector>

namespace program {

// A narrow path in the Windows code page, as the C library opens it.
std::string ProgramFilePath(const char* argv0) {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) break;
    if (length < path.size()) return std::string(path.data(), length);
    path.resize(path.size() * 2);
  }
  return argv0 != nullptr ? argv0 : "";
}

}  // namespace program
