// The current drive and the current directory of every drive, as DOS keeps
// them for a process: each host's DOS layer finds where it starts and checks
// the paths, this keeps the state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dos/drive_map.h"

namespace dos {

class CurrentDirs {
 public:
  // Every drive at its root; drive (0 A:, 1 B:, ...) is the current one.
  explicit CurrentDirs(uint8_t drive);

  // The first drive of drives that is mounted, from preferred (0 A:, ...) on,
  // else from A:; nullopt when none is.
  static std::optional<uint8_t> FirstMounted(const DriveMap& drives, uint8_t preferred);

  uint8_t Drive() const { return drive_; }
  void SetDrive(uint8_t drive) { drive_ = drive; }
  // The drive a DOS call means: 0 the current drive, 1 A:, ... as 0 A:, ...;
  // nullopt past Z:.
  std::optional<uint8_t> Index(uint8_t drive) const;

  // The directory of drive (0 A:, ...) in "\PBOOK" form, names as given.
  const std::string& Dir(uint8_t drive) const { return dirs_[drive]; }
  // The same as the DOS call gives it: "C:\PBOOK", upper-cased.
  std::string Path(uint8_t drive) const;
  // Makes the folder of names (from the root) the directory of drive.
  void Enter(uint8_t drive, const std::vector<std::string>& names);

 private:
  uint8_t drive_;
  std::array<std::string, 26> dirs_;
};

}  // namespace dos
