// The drives of a DOSBox configuration file: the "mount LETTER FOLDER" lines
// of its [autoexec] section, read as DOSBox reads them, so that one file
// says where the drives are for DOSBox and for these programs alike.
//
// What a line may hold, as DOSBox takes it:
// - the command in either case, "@" before it allowed: MOUNT, @mount;
// - the letter alone or with a colon: c, C:;
// - the folder in double quotes when it holds blanks; "~" or "~/..." at its
//   start stands for home; a relative folder counts from workingDir;
// - options before or after the letter and folder: "-t cdrom" makes the drive
//   read-only for these programs, "-t dir" and "-t floppy" leave it writable;
//   -label, -size, -freesize and -usecd take a value, other options none.
// "mount -u LETTER" unmounts a letter mounted by an earlier line. Every other
// line of the section ("c:", "rem ...", imgmount, programs) is left alone, as
// are the other sections and comment lines ("#" first).
//
// A mount line that cannot be read is refused: a letter that is not one, no
// folder or a word too many, an unclosed quote, an option without its value,
// a type other than dir, floppy and cdrom, a folder that is not there, and a
// letter mounted twice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct DosboxMount {
  char letter;         // 'A' to 'Z'
  std::string folder;  // absolute, normalised
  bool readOnly;       // -t cdrom
  int line;            // of the configuration file, from 1
  bool operator==(const DosboxMount&) const = default;
};

// The drives that text mounts, in letter order; false with "line N: reason"
// for the first line it cannot read (mounts is then unchanged).
bool ReadDosboxMounts(std::string_view text, const std::string& home, const std::string& workingDir,
                      std::vector<DosboxMount>& mounts, std::string& error);

// The same for the file at path; "cannot read it" when it cannot be read.
bool ReadDosboxConfigFile(const std::string& path, const std::string& home,
                          const std::string& workingDir, std::vector<DosboxMount>& mounts,
                          std::string& error);

}  // namespace dos
