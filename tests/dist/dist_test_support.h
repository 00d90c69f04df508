// Helpers of the distribution tests: the built distribution folder, running a
// program of it, and reading and rewriting the settings block inside a file.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/settings_block.h"
#include "test_helpers.h"

namespace dist_test {

namespace fs = std::filesystem;
using testing_support::Bytes;

// The folder the build puts the distribution in (set for every test by CMake).
inline fs::path DistDir() {
  const char* dir = std::getenv("DOVRIN_DIST_DIR");
  return dir == nullptr ? fs::path() : fs::path(dir);
}

inline const char* const kDistFiles[] = {"INSTALL.EXE", "EXAMPLE.D@T", "README.1ST",  "ZOVCFIG.EXE",
                                         "README.DOC",  "ZOVREG.FRM",  "SITEZOV.FRM", "ZOV.EXE"};

inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct CommandResult {
  int exitCode = -1;  // -1 when the command did not end normally
  std::string out;
};

// Runs a shell command and collects what it writes to stdout.
inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.out.append(buffer.data(), got);
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

// The offsets of every 05 "PHONE" in bytes.
inline std::vector<size_t> IdentifierOffsets(const Bytes& bytes) {
  static constexpr uint8_t kId[] = {0x05, 'P', 'H', 'O', 'N', 'E'};
  std::vector<size_t> offsets;
  for (auto it = bytes.begin();
       (it = std::search(it, bytes.end(), std::begin(kId), std::end(kId))) != bytes.end(); ++it)
    offsets.push_back(static_cast<size_t>(it - bytes.begin()));
  return offsets;
}

// The block that starts at offset.
inline common::SettingsBlock BlockAt(const Bytes& bytes, size_t offset) {
  common::SettingsBlock block;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), common::SettingsBlockSize,
              block.data());
  return block;
}

inline void PutBlockAt(Bytes& bytes, size_t offset, const common::SettingsBlock& block) {
  std::copy_n(block.data(), common::SettingsBlockSize,
              bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace dist_test
