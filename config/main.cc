// ZOVCFIG.EXE: the configuration utility on the real terminal.
#include "config/config_utility.h"
#include "platform/program_main.h"

// Hands the command line, the program's name and description, and RunConfigUtility as the work to
// do to ProgramMain, whose result becomes the exit code.
int main(int argc, char** argv) {
  const platform::ProgramInfo info{
      "ZOVCFIG.EXE",
      "The configuration utility of Dovrin Phone. Run it in the folder that holds\n"
      "ZOV.EXE to change the modem setup and the pop-up and address paste hot keys;\n"
      "<S> at its main menu writes the changes into ZOV.EXE."};
  return platform::ProgramMain(argc, argv, info, config::RunConfigUtility);
}
