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
          "                   (none: yes), target (a path; none: C:\\PBOOK), existing,\n"
          "                   root, dialing, modem (yes or no), port (1-4), irq\n"
          "                   (default or 1-15) and dial (tone or pulse); # starts a\n"
          "                   comment, and a value in double quotes keeps blanks and #\n"
          "  Examples: INSTALL.EXE --record site.ans     (once, by hand)\n"
          "            INSTALL.EXE --answers site.ans    (then on each machine, in\n"
          "                                              the distribution folder)\n"
          "Exit codes of --answers: 0 installed (or install = no), 1 stopped at a\n"
          "question without an answer or with a refused one (the line says which\n"
          "answer to add), 2 an unknown name or a malformed line (nothing is done).\n",
          RunInstallOptions};
}

}  // namespace install
