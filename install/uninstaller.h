// INSTALL.EXE --uninstall [--dry-run] [--json] TARGET: takes the
// distribution's files out of TARGET (a full DOS path, as target in a file of
// answers), and TARGET itself once it is empty.
//
// Only what can be proved the distribution's goes: a plain file of one of the
// eight names whose bytes are those of the distribution folder's file of that
// name (the current directory, as the installer copies from), ZOV.EXE when all
// but its settings block is. Everything else stays and is listed with why:
// a file of another name, a folder, a host link (never followed, nor removed:
// neither it nor what it leads to), a file of a distribution name with other
// bytes (an older or a changed one), and the data file once it differs from
// the distribution's EXAMPLE.D@T, the user's phone book. A file swapped for
// another between its comparison and its removal stays too. TARGET that is a
// link or no folder is itself the one entry kept; the distribution folder
// itself is refused as a whole.
//
// Exit codes: 0 done, or nothing there; 1 something was kept that the user
// must look at (each named on the error stream), or TARGET was refused; 2 a
// bad argument. Nothing is asked, and no terminal is needed.
#pragma once

#include <string>
#include <vector>

#include "dos/dos.h"
#include "program/program_host.h"

namespace install {

struct KeptEntry {
  std::string name;    // the host's name, UTF-8 (for TARGET itself, its DOS path)
  std::string reason;  // "not a distribution file", "changed data file", "a folder",
                       // "a link", "differs from the distribution", "cannot be removed"
};

struct UninstallResult {
  bool dryRun = false;
  std::string targetDir;             // code page 437
  std::vector<std::string> removed;  // in the order of the copy; in a dry run, would be
  std::vector<KeptEntry> kept;
  bool folderRemoved = false;  // in a dry run: would be
  // Set when TARGET as a whole is refused; nothing was done then.
  std::string refusal;

  bool Changed() const { return !removed.empty() || folderRemoved; }
};

// Takes the distribution's files out of targetDir (normalised, a full path)
// as described above; a dry run removes nothing and says what it would.
UninstallResult Uninstall(dos::Dos& dos, const std::string& targetDir, bool dryRun);

// The option's run: TARGET as given on the command line.
int RunUninstall(const std::string& target, bool dryRun, bool json, program::ProgramHost& host);

// One JSON object on one line, ending in a line feed:
//   {"dry_run": bool, "target": {"dos": ..., "host": ...}, "removed": [names],
//    "kept": [{"name": ..., "reason": ...}], "folder_removed": bool,
//    "changed": bool}
std::string UninstallJson(const UninstallResult& result, dos::Dos& dos);

}  // namespace install
