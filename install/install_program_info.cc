#include "install/install_program_info.h"

#include "install/install_options.h"

namespace install {

screen::ProgramInfo InstallProgramInfo() {
  return {"INSTALL.EXE", "[--answers FILE | --record FILE]",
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
          "                   comment, and a value in double quotes keeps blanks and #\n"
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
          "done).\n",
          RunInstallOptions,
          // Its default directory, C:\PBOOK, is there.
          "C"};
}

}  // namespace install
