/*
 * Builds the description of INSTALL.EXE that its main function hands to program::ProgramMain: the
 * name, the usage line, the help text and the function that handles the options. It holds no state
 * and gives a fresh value at each call. Control comes back to the installer's code through
 * RunInstallOptions, which returns an exit code when a mode such as --answers was chosen and
 * nullopt when none was.
 */
#include "install/install_program_info.h"

#include "install/install_options.h"

namespace install {

// The text states rules that other code enforces, so a change there needs one here:
// RunInstallOptions decides which options go together and has a usage line of its own in kUsage,
// and ChooseCopy decides between copied, same and kept. For example, --record with --json makes
// RunInstallOptions print kUsage and return 2, which the usage line here shows by giving --json to
// the other two modes only.
program::ProgramInfo InstallProgramInfo() {
  // The values are matched to ProgramInfo by position, so their order counts. Adjacent literals
  // join into one string with nothing between them: each help line needs its own \n, and a comma
  // dropped between two entries would merge them. A backslash is doubled in the source, so
  // C:\\PBOOK prints with one.
  return {"INSTALL.EXE", "[--answers FILE [--dry-run] [--json] | --record FILE | "
          "--uninstall [--dry-run] [--json] TARGET]",
          "Installs Dovrin Phone: copies the eight distribution files from the current\n"
          "directory into a directory you choose (C:\\PBOOK unless you type another),\n"
          "records the data file path and your modem settings in the installed ZOV.EXE,\n"
          "and offers to show README.DOC.\n"
          "\n"
          "  --record FILE    install on the terminal as usual and write the answers\n"
          "                   given into FILE\n"
          "  --answers FILE   install without a terminal and without pauses, answering\n"
          "                   every question from FILE: lines name = value for install\n"
          "                   (none: yes), target (a DOS path; none: C:\\PBOOK), existing,\n"
          "                   root, dialing, modem (yes or no), port (1-4), irq\n"
          "                   (default or 1-15) and dial (tone or pulse); # starts a\n"
          "                   comment, and a value in double quotes keeps blanks and #;\n"
          "                   a file already the distribution's is not copied again, a\n"
          "                   settings block that holds the answers is not written, and\n"
          "                   EXAMPLE.D@T that differs from the distribution's is kept\n"
          "  --dry-run        with --answers: print what the installation would do (the\n"
          "                   folder, each file new, replaced, the same or kept, each\n"
          "                   setting that would change) and change nothing\n"
          "  --json           with --answers: print one JSON object at the end: target,\n"
          "                   folder, files (size, sha256, action copied, same or kept),\n"
          "                   settings, settings_before and changed\n"
          "  --uninstall TARGET\n"
          "                   remove the distribution's files from the DOS path TARGET,\n"
          "                   and TARGET once it is empty; anything else (other files,\n"
          "                   folders, links, a changed EXAMPLE.D@T or other file) stays\n"
          "                   and is listed; --dry-run removes nothing, --json prints\n"
          "                   removed, kept, folder_removed and changed as JSON\n"
          "  Examples: INSTALL.EXE --record site.ans     (once, by hand)\n"
          "            INSTALL.EXE --answers site.ans    (then on each machine, in\n"
          "                                              the distribution folder)\n"
          "FILE is a regular file of at most 1 MiB; every answer is checked before\n"
          "anything is done. A recording holds every answer the installation asked\n"
          "for, and a replay stops at a question it has no answer for.\n"
          "Exit codes of --answers and --record: 0 done (or install = no), 1 refused\n"
          "or failed (the installation stopped at a question, and the line says which\n"
          "answer to add, or a copy or the recording failed), 2 bad argument or input\n"
          "(FILE is not a file to read or write, or a line of it is wrong; nothing is\n"
          "done).\n"
          "Exit codes of --uninstall: 0 done or nothing there, 1 something was kept that\n"
          "you must look at (each named), 2 bad argument.\n",
          RunInstallOptions,
          // Its default directory, C:\PBOOK, is there.
          "C"};
}

}  // namespace install
