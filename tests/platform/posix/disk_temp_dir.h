// A temporary folder on a file system that has a disk behind it, for the tests
// of reads that bypass or drop the page cache: tmpfs and ramfs (the default
// TMPDIR of several systems) keep their files in the cache alone, drop no
// page of them and may refuse direct reads.
#pragma once

#include <linux/magic.h>
#include <sys/statfs.h>

#include <filesystem>
#include <optional>

#include "test_helpers.h"

namespace testing_support {

inline bool InMemoryOnly(const std::filesystem::path& path) {
  struct statfs info;
  return statfs(path.c_str(), &info) == 0 &&
         (info.f_type == TMPFS_MAGIC || info.f_type == RAMFS_MAGIC);
}

// TMPDIR's folder, else the working directory's (the build folder); none
// when both live in memory.
inline std::optional<std::filesystem::path> DiskBase() {
  for (const auto& base :
       {std::filesystem::temp_directory_path(), std::filesystem::current_path()}) {
    if (!InMemoryOnly(base)) return base;
  }
  return std::nullopt;
}

class DiskTempDir {
 public:
  // Whether the folder lies on a disk; where none is to be had it is in TMPDIR.
  bool OnDisk() const { return base_.has_value(); }
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return dir_ / name; }

 private:
  std::optional<std::filesystem::path> base_ = DiskBase();
  TempDir dir_{base_.value_or(std::filesystem::temp_directory_path())};
};

}  // namespace testing_support
