/*
 * Keeps one root-based directory string per drive; Index turns a DOS call's drive number into the
 * zero-based one, below 26, that Path and Enter need.
 */
#include "dos/current_dirs.h"

#include "dos/dos_path.h"

namespace dos {

CurrentDirs::CurrentDirs(uint8_t drive) : drive_(drive) {
  dirs_.fill("\\");
}

std::optional<uint8_t> CurrentDirs::FirstMounted(const DriveMap& drives, uint8_t preferred) {
  for (const uint8_t from : {preferred, uint8_t{0}}) {
    // The second pass reaches drives below preferred: with preferred 2 and only A: mounted, it
    // returns 0.
    for (uint8_t drive = from; drive < 26; ++drive) {
      if (drives.IsMounted(static_cast<char>('A' + drive))) return drive;
    }
  }
  return std::nullopt;
}

std::optional<uint8_t> CurrentDirs::Index(uint8_t drive) const {
  if (drive == 0) return drive_;
  if (drive > 26) return std::nullopt;
  return static_cast<uint8_t>(drive - 1);
}

std::string CurrentDirs::Path(uint8_t drive) const {
  return std::string(1, static_cast<char>('A' + drive)) + ":" + DosUpperCase(dirs_[drive]);
}

void CurrentDirs::Enter(uint8_t drive, const std::vector<std::string>& names) {
  std::string dir;
  for (const std::string& name : names) dir += "\\" + name;
  // No names means the root, stored as a lone backslash, never as an empty string.
  dirs_[drive] = dir.empty() ? "\\" : dir;
}

}  // namespace dos
