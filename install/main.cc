/*
 * Hands RunInstaller, with the program's name and description, to ProgramMain and returns its
 * result as the exit code of the process.
 */
#include "install/installer.h"
#include "platform/program_main.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{
      "INSTALL.EXE",
      "",
      "Installs Dovrin Phone: copies the eight distribution files from the current\n"
      "directory into a directory you choose (C:\\PBOOK unless you type another),\n"
      "records the data file path and your modem settings in the installed ZOV.EXE,\n"
      "and offers to show README.DOC.\n",
  };
  return platform::ProgramMain(argc, argv, info, install::RunInstaller);
}
