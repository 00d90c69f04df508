// ZOVCFIG's options for scripts, run without a terminal:
//
//   --show [FILE]               prints the settings that the block of FILE holds
//   --show --json [FILE]        the same as one JSON object (settings_report.h)
//   --set NAME=VALUE... [FILE]  changes those settings, stores the block, and
//                               prints the settings as --show does
//
// FILE is a path on the host; without it, ZOV.EXE in the current directory of
// the drives, as the program without options finds it. Every argument holding
// "=" is a NAME=VALUE. The names and their values:
//   popup, paste  a letter A to L of that key's menu, the name its confirmation
//                 screen shows (case and blanks aside: "alt-left shift-p"), or
//                 one of that menu's codes in hex ("0x0A19")
//   modem         yes or no          port  1 to 4         irq  1 to 15
//   dial          tone (ATDT) or pulse (ATDP)
//
// --set goes through the patcher as the S key does: the block is written only
// when it was found and loaded, at the offset where it was found, and success
// is reported only once it is on the disk.
//
// Exit codes: 0 done; 1 the file cannot be opened, holds no block, or the
// store failed (one line with the reason on the error stream); 2 an unknown
// name, a value out of range or an argument out of place (one line naming it
// and what is accepted; nothing is opened or written).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "screen/program_host.h"

namespace config {

// nullopt when args begin with neither --show nor --set.
std::optional<int> RunConfigOptions(const std::vector<std::string>& args,
                                    screen::ProgramHost& host);

}  // namespace config
