// What an installation from a file of answers did, or in a dry run would do
// (install_plan.h), written out for scripts and for people.
#pragma once

#include <string>

#include "dos/dos.h"
#include "install/install_plan.h"

namespace install {

// One JSON object on one line, ending in a line feed:
//   {"dry_run": bool, "target": {"dos": "C:\\PBOOK", "host": "..."},
//    "folder": "made" | "existing",
//    "files": [{"name": "INSTALL.EXE", "size": N, "sha256": "hex",
//               "action": "copied" | "same" | "kept"}, ...],
//    "settings": the object of ZOVCFIG --show --json, "settings_before": the
//    same for the ZOV.EXE that was there before, or null, "changed": bool}
// Sizes and digests are those of the files in the target after the run; in a
// dry run, of the distribution's file for one that would be copied. Before
// the installation reached the target (install = no), target, folder and
// settings are null and files is empty; a value that cannot be had is null.
std::string InstallJson(const InstallPlan& plan, dos::Dos& dos);

// The dry run for people: the target folder made or already there, each file
// new, replaced, the same or kept, each setting that would change with its
// old and new value as ZOVCFIG --set --dry-run prints them, and a last line
// when nothing would change.
std::string InstallPlanText(const InstallPlan& plan, dos::Dos& dos);

}  // namespace install
