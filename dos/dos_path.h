// A DOS path taken apart in DOS terms, before any host folder is looked at:
// its drive and the names that lead to it from the drive's root, with "." and
// ".." applied (".." at the root stays at the root). Names keep their case.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_error.h"

namespace dos {

struct DosPath {
  uint8_t drive = 0;               // 0 is A:, 25 is Z:
  std::vector<std::string> names;  // from the root; empty for the root itself
  bool operator==(const DosPath&) const = default;
};

// The current directory of a drive (0 is A:) in the form "\PBOOK", "\" for a root.
using CurrentDirOf = std::function<std::string(uint8_t drive)>;

// Parses path ("C:\PBOOK\ZOV.EXE", "ZOV.EXE", "\PBOOK", "D:X", "..\X"), taking
// a path without a drive letter on currentDrive and a path without a leading
// backslash relative to the current directory of its drive. "\" and "/" both
// separate names; one separator may end the path ("C:\PBOOK\").
//   kPathNotFound: an empty path, a drive that is not a letter, an empty name
//                  ("C:\A\\B"), or a name with a character DOS refuses.
//   kAccessDenied: a name of a DOS device (CON, NUL, PRN, AUX, COM1-COM4,
//                  LPT1-LPT3, with or without an extension).
// The names of the current directory are checked like those of path.
ErrorCode ParseDosPath(std::string_view path, uint8_t currentDrive,
                       const CurrentDirOf& currentDirOf, DosPath& result);

// A name or path in upper case as DOS shows it: a-z become A-Z, codes above
// 127 follow the DOS case map.
std::string DosUpperCase(std::string_view text);

// Whether one name (no separators) may stand in a DOS path: kOk, or the code
// ParseDosPath gives for it.
ErrorCode CheckDosName(std::string_view name);

}  // namespace dos
