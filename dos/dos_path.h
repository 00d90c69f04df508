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
// separate names; one separator may end the path ("C:\PBOOK\"). Names are
// taken as DOS takes them: blanks around a name and its extension are dropped
// ("C:\ A" and "C:\A .B" are C:\A and C:\A.B; "C:\A B" stays), and so is the
// dot of a name without an extension ("A." is A).
// Names too long for DOS, or with more dots than one, are kept whole.
//   kPathNotFound: an empty path, a drive that is not a letter, an empty name
//                  ("C:\A\\B", "C:\ \B", "C:\A\\"), a name with a character DOS
//                  refuses, or a folder's name that kFileNotFound names.
//   kFileNotFound: a path that begins with a blank, or a final name of dots
//                  only or with a dot after its extension ("C:\...", "C:\A.B.").
//   kAccessDenied: a name of a DOS device (CON, NUL, PRN, AUX, COM1-COM4,
//                  LPT1-LPT3, with or without an extension or blanks).
// The names of the current directory are checked like those of folders.
ErrorCode ParseDosPath(std::string_view path, uint8_t currentDrive,
                       const CurrentDirOf& currentDirOf, DosPath& result);

// A name or path in upper case as DOS shows it: a-z become A-Z, codes above
// 127 follow the DOS case map.
std::string DosUpperCase(std::string_view text);

// Whether one name (no separators) stands in a DOS path as itself: kOk, the
// code ParseDosPath gives for it as a final name, or kPathNotFound for a name
// that DOS takes as another ("A.", "A ").
ErrorCode CheckDosName(std::string_view name);

}  // namespace dos
