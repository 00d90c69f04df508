// The drives of a DOSBox configuration file: the mount lines of its
// [autoexec] section, read as DOSBox reads them, so that one file says where
// the drives are for DOSBox and for these programs alike.
//
// The sections, as DOSBox takes them: a header names its section between "["
// and "]", in either case, and anything after the "]" is no part of it; a
// header with a name DOSBox does not know leaves the lines that follow in the
// section before it; lines of a second [autoexec] are run after those of the
// first. Lines that start with "#" or "%" are comments.
//
// The lines of [autoexec] are commands, run in turn until one is "exit":
// - "mount" in either case, "@" before it allowed, also as mount.com or
//   z:\mount.com; "> file", ">> file" and "< file" are taken off the line and
//   "|" ends it, as the shell does;
// - the letter alone or with a colon: c, C:;
// - the folder in double quotes when it holds blanks; a folder that is not
//   there as written is tried with "~" or "~/..." at its start as home and
//   "~user" as that user's home; a relative folder counts from workingDir;
// - options before or after the letter and folder: "-t cdrom" makes the drive
//   read-only for these programs, "-t dir" and "-t floppy" leave it writable;
//   -label, -size, -freesize and -usecd take a value, other options none.
// "mount -u LETTER" takes the letter away. A bare "mount" only lists the
// drives, and every other line ("c:", "rem ...", echo, programs) is left
// alone.
//
// A line that would give DOSBox drives that these programs cannot have is
// refused: a mount line that cannot be read (a letter that is not one, no
// folder or a word too many, an unclosed quote, an option without its value,
// a type other than dir, floppy and cdrom, a folder that is not there, a
// letter mounted twice, Z:, which is DOSBox's own), and imgmount, whose disk
// images these programs cannot read.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/host_text_file.h"

namespace dos {

struct DosboxMount {
  char letter;         // 'A' to 'Y'
  std::string folder;  // absolute, as the host finds it; empty: the letter is unmounted
  bool readOnly;       // -t cdrom
  int line;            // of the configuration file, from 1
  bool operator==(const DosboxMount&) const = default;
};

// The home folder of a user ("~user"; the empty name for "~" is the one who
// runs the program); nullopt when there is none.
using HomeOf = std::function<std::optional<std::string>(const std::string& user)>;

// The drives that text mounts or unmounts, in letter order; false with "line
// N: reason" for the first line it refuses (mounts is then unchanged).
bool ReadDosboxMounts(std::string_view text, const HomeOf& homeOf, const std::string& workingDir,
                      std::vector<DosboxMount>& mounts, std::string& error);

// The same for the file at path, read by readText (host_text_file.h): else
// false with why it was not read ("it is a pipe, not a regular file").
bool ReadDosboxConfigFile(const std::string& path, const ReadHostText& readText,
                          const HomeOf& homeOf, const std::string& workingDir,
                          std::vector<DosboxMount>& mounts, std::string& error);

}  // namespace dos
