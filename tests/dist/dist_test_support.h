// Helpers of the distribution tests: the built distribution folder, and reading
// and rewriting the settings block inside a file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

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
