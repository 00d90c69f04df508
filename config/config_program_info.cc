#include "config/config_program_info.h"

#include "config/config_options.h"

namespace config {

program::ProgramInfo ConfigProgramInfo() {
  return {"ZOVCFIG.EXE", "[--show [--json] | --set [--dry-run] [--json] NAME=VALUE...] [FILE]",
          "The configuration utility of Dovrin Phone. Run it in the folder that holds\n"
          "ZOV.EXE to change the modem setup and the pop-up and address paste hot keys;\n"
          "<S> at its main menu writes the changes into ZOV.EXE.\n"
          "\n"
          "Without a terminal, for scripts (FILE is a path on this machine; without\n"
          "it, ZOV.EXE in the current directory; options in any order):\n"
          "  --show [FILE]          print the settings that FILE holds\n"
          "  --show --json [FILE]   the same as one JSON object\n"
          "  --set NAME=VALUE... [FILE]\n"
          "                         change settings, store them in FILE as <S> does and\n"
          "                         print them: popup=A..L, paste=A..L (or the key's\n"
          "                         name or code: popup=\"ctrl-alt-p\", paste=0x0C1E,\n"
          "                         paste=3102), modem=yes|no, port=1..4, irq=1..15,\n"
          "                         dial=tone|pulse; names and values in either case,\n"
          "                         and every value that --show prints\n"
          "  --set --dry-run NAME=VALUE... [FILE]\n"
          "                         print what would change (old -> new), write nothing\n"
          "  --set [--dry-run] --json NAME=VALUE... [FILE]\n"
          "                         print {\"dry_run\", \"changed\", \"before\", \"after\"} as\n"
          "                         one JSON object; a set whose values already hold\n"
          "                         writes nothing and says \"changed\": false\n"
          "  Examples: ZOVCFIG.EXE --show /mnt/pbook/ZOV.EXE\n"
          "            ZOVCFIG.EXE --show --json\n"
          "            ZOVCFIG.EXE --set popup=B modem=yes port=1 dial=tone\n"
          "Exit codes: 0 done; 1 refused or failed (no file, a file it may not write,\n"
          "no settings block, a failed store); 2 a bad argument (an unknown option or\n"
          "setting, a value out of range; nothing is written).\n",
          RunConfigOptions};
}

}  // namespace config
