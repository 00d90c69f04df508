// ZOVCFIG.EXE: the configuration utility on the host's terminal, and its
// options for scripts.
#include "config/config_program_info.h"
#include "config/config_utility.h"
#include "program/program_main.h"

int main(int argc, char** argv) {
  return program::ProgramMain(argc, argv, config::ConfigProgramInfo(), config::RunConfigUtility);
}
