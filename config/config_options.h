// ZOVCFIG's options for scripts, run without a terminal:
//
//   --show [FILE]                 prints the settings that the block of FILE holds
//   --show --json [FILE]          the same as one JSON object (settings_report.h)
//   --set NAME=VALUE... [FILE]    changes those settings, stores the block, and
//                                 prints the settings as --show does
//   --set --dry-run NAME=VALUE... [FILE]
//                                 prints what --set would change, each field
//                                 with its old and new value ("Nothing would
//                                 change." when none would), and writes nothing
//   --set [--dry-run] --json NAME=VALUE... [FILE]
//                                 prints instead one JSON object:
//                                 {"dry_run": bool, "changed": bool, "before":
//                                 the --show --json object, "after": the same}
//
// The options and the other arguments may come in any order. FILE is a path
// on the host; without it, ZOV.EXE in the current directory of the drives, as
// the program without options finds it. An argument holding "=" with no "/"
// or "\" before it is a NAME=VALUE; a FILE whose name holds "=" or is a
// setting's name is given with its folder ("./popup"). Names and values are
// taken in either case; every value that --show or --show --json prints is
// taken back:
//   popup, paste  a letter A to L of that key's menu, the name its confirmation
//                 screen shows (blanks aside: "alt-left shift-p"), one of that
//                 menu's codes in hex or in decimal ("0x0A19", "2585"), or
//                 code and name as --show prints them ("0x0A19 ALT-LEFT SHIFT-P")
//   modem         yes or no (true or false)
//   port          1 to 4 (COM1 to COM4)           irq  1 to 15
//   dial          tone or ATDT, pulse or ATDP
// A value that names what the field already holds leaves its bytes as they
// are: dial=ATDT keeps a prefix written "atdt", modem=yes a ModemPresent of 2.
//
// --set goes through the patcher as the S key does: the block is written only
// when it was found and loaded, at the offset where it was found, and success
// is reported only once it is on the disk. It holds the file locked from
// before the load to the store, waiting up to five seconds for another
// program's lock; on a file system that takes no locks it stores without the
// lock and says so in one line on the error stream. --dry-run only reads, as
// --show does: it takes no lock, needs no write access, and closes the file
// unwritten: its bytes and its time stay as they were.
// A --set whose values the block already holds writes nothing either, and
// its JSON says "changed": false.
//
// Exit codes: 0 done; 1 refused or failed: the file cannot be opened, holds no
// block, or the store failed (one line with the reason on the error stream);
// 2 a bad argument: an unknown option or name, a value out of range, an
// argument out of place (one line naming it and what is accepted; nothing is
// opened or written).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "program/program_host.h"

namespace config {

// nullopt when args hold neither --show nor --set.
std::optional<int> RunConfigOptions(const std::vector<std::string>& args,
                                    program::ProgramHost& host);

}  // namespace config
